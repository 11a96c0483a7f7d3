import { pieceHolder } from "./documentBlocks";
import type { HtmlPart } from "./pieceHtml";
import { renderedDocuments, type ShownFootnotes, type ShownPiece } from "./renderCache";
import { startRenderJob } from "./renderJob";

export interface ShowHandlers {
  /** HTML to put after what is shown so far. */
  append(html: string): void;
  /** Notes to put at the end of the footnote section's list; the section came last. */
  appendFootnotes(html: string): void;
  /** The document cannot be rendered; nothing more is appended. */
  failed(error: Error): void;
}

export interface ShowOptions {
  /** HTML characters to add to the page per frame (at least one piece is added). */
  frameBudget: number;
  /** Calls back before the next frame; gives a function that cancels the call. */
  nextFrame(callback: () => void): () => void;
}

function animationFrame(callback: () => void): () => void {
  if (typeof requestAnimationFrame === "function") {
    const handle = requestAnimationFrame(callback);
    return () => cancelAnimationFrame(handle);
  }
  const handle = setTimeout(callback, 16);
  return () => clearTimeout(handle);
}

// Parsing this much HTML, and laying out what of it is on screen, takes a
// small share of a frame, so the page keeps answering while a document grows.
export const defaultShowOptions: ShowOptions = {
  frameBudget: 96 * 1024,
  nextFrame: animationFrame,
};

interface Addition {
  html: string;
  into: "document" | "footnotes";
}

/**
 * Shows `text` by handing its HTML to the handlers, a frame's worth at a
 * time: from the cache when the text was rendered before (the first frame's
 * worth at once, before this returns), else as the renderer finishes its
 * pieces. Each piece comes in a holder of its own; pieces are separated by
 * line ends, as the whole-text renderer separates top-level blocks, and the
 * footnote section comes last. `stop` abandons the rendering.
 */
export function showPieces(
  text: string,
  handlers: ShowHandlers,
  options: ShowOptions = defaultShowOptions,
): { stop(): void } {
  const cached = renderedDocuments.get(text);
  // What is still to be shown: a multi-megabyte document's HTML is not held twice.
  let additions: Addition[] = [];
  let anythingAdded = false;
  let stopped = false;
  let cancelFrame: (() => void) | undefined;

  const addBlock = (html: string, lines: number) => {
    const separator = anythingAdded ? "\n" : "";
    anythingAdded = true;
    additions.push({ html: separator + pieceHolder(html, lines), into: "document" });
  };
  const addPiece = (piece: ShownPiece) => {
    if (piece.html !== "") addBlock(piece.html, piece.sourceLines);
  };
  const addFootnotes = (footnotes: ShownFootnotes) => {
    addBlock(footnotes.html, footnotes.lines);
    for (const html of footnotes.items) additions.push({ html, into: "footnotes" });
  };

  const showBatch = () => {
    cancelFrame = undefined;
    if (stopped) return;
    let characters = 0;
    let html = "";
    let into: Addition["into"] = "document";
    const flush = () => {
      if (html === "") return;
      if (into === "document") handlers.append(html);
      else handlers.appendFootnotes(html);
      html = "";
    };
    let taken = 0;
    while (
      taken < additions.length &&
      (characters === 0 || characters + additions[taken].html.length <= options.frameBudget)
    ) {
      const addition = additions[taken];
      taken += 1;
      if (addition.into !== into) flush();
      into = addition.into;
      html += addition.html;
      characters += addition.html.length;
    }
    flush();
    additions = additions.slice(taken);
    if (additions.length > 0) schedule();
  };
  const schedule = () => {
    if (!stopped && !cancelFrame) cancelFrame = options.nextFrame(showBatch);
  };
  const fail = (failure: Error) => {
    if (stopped) return;
    stop();
    handlers.failed(failure);
  };

  // What a new rendering gives is kept, to show the text again at once.
  const pieces: ShownPiece[] = [];
  let footnotes: ShownFootnotes | undefined;
  const job = cached
    ? undefined
    : startRenderJob(text, {
        part(part: HtmlPart) {
          if (part.kind === "footnotes") {
            footnotes = part;
            addFootnotes(part);
          } else {
            pieces.push(part);
            addPiece(part);
          }
          schedule();
        },
        done() {
          renderedDocuments.set(text, { pieces, footnotes });
        },
        failed(message) {
          fail(new Error(message));
        },
      });
  if (cached) {
    cached.pieces.forEach(addPiece);
    if (cached.footnotes) addFootnotes(cached.footnotes);
    showBatch();
  }

  function stop() {
    stopped = true;
    cancelFrame?.();
    cancelFrame = undefined;
    job?.cancel();
  }
  return { stop };
}
