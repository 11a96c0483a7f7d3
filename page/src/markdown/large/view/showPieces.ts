import type { HtmlPart, NoteGroup } from "../convert";
import { renderedDocuments, type RenderedDocument } from "../renderCache";
import { startRenderJob } from "../workers";
import type { RenderedBlocks } from "./pieceWindow";

interface ShowHandlers {
  /**
   * A piece to put after the ones so far, expected to take about `lines`
   * lines; `line` is the text's line (from 1) where it starts. `blocks`
   * grows with the blocks of the pieces without elements that follow it.
   */
  piece(html: string, lines: number, line: number, blocks: RenderedBlocks[]): void;
  /** The footnote section, with its list empty; it comes after the last piece. */
  footnotes(html: string, lines: number): void;
  /** Notes to put at the end of the footnote section's list. */
  notes(group: NoteGroup): void;
  /** Every piece has been handed over. */
  done(): void;
  /** The document cannot be rendered; nothing more is handed over. */
  failed(error: Error): void;
}

/**
 * Hands the HTML of `text` to the handlers: from the cache when the text was
 * rendered before (all of it before this returns), else as the renderer
 * finishes its pieces. `stop` abandons the rendering.
 */
export function showPieces(text: string, handlers: ShowHandlers): { stop(): void } {
  // Pieces without elements show nothing but still take their lines.
  let nextLine = 1;
  // The blocks of the last piece handed over and of those after it.
  let blocksSoFar: RenderedBlocks[] | undefined;
  const show = (part: HtmlPart) => {
    if (part.kind === "footnotes") {
      handlers.footnotes(part.html, part.lines);
      part.groups.forEach(handlers.notes);
      return;
    }
    const blocks = { line: nextLine, lines: part.sourceLines, blocks: part.blocks };
    if (part.html !== "") {
      blocksSoFar = [blocks];
      handlers.piece(part.html, part.sourceLines, nextLine, blocksSoFar);
    } else {
      blocksSoFar?.push(blocks);
    }
    nextLine += part.sourceLines;
  };

  const cached = renderedDocuments.get(text);
  if (cached) {
    cached.pieces.forEach(show);
    if (cached.footnotes) show(cached.footnotes);
    handlers.done();
    return { stop() {} };
  }

  // What a new rendering gives is kept, to show the text again at once.
  const pieces: RenderedDocument["pieces"][number][] = [];
  let footnotes: RenderedDocument["footnotes"];
  const job = startRenderJob(text, {
    part(part: HtmlPart) {
      if (part.kind === "footnotes") footnotes = part;
      else pieces.push(part);
      show(part);
    },
    done() {
      renderedDocuments.set(text, { pieces, footnotes });
      handlers.done();
    },
    failed(message) {
      handlers.failed(new Error(message));
    },
  });
  return { stop: () => job.cancel() };
}
