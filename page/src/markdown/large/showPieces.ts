import type { HtmlPart } from "./pieceHtml";
import { renderedDocuments, type ShownPiece } from "./renderCache";
import { startRenderJob } from "./renderJob";

export interface ShowHandlers {
  /** HTML to put after what is shown so far. */
  append(html: string): void;
  /** The document cannot be rendered; nothing more is appended. */
  failed(error: Error): void;
}

export interface ShowOptions {
  /** Source characters to add to the page per frame (at least one piece is added). */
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

// Parsing the HTML of this much source text, and laying out what of it is on
// screen, takes a small share of a frame, so the page keeps answering while a
// document grows.
export const defaultShowOptions: ShowOptions = {
  frameBudget: 48 * 1024,
  nextFrame: animationFrame,
};

/**
 * Shows `text` by handing its HTML to `handlers.append`, a frame's worth of
 * pieces at a time: from the cache when the text was rendered before (the
 * first frame's worth at once, before this returns), else as the renderer
 * finishes its pieces. Pieces are separated by line ends, as the whole-text
 * renderer separates top-level blocks, and the footnote section comes last.
 * `stop` abandons the rendering.
 */
export function showPieces(
  text: string,
  handlers: ShowHandlers,
  options: ShowOptions = defaultShowOptions,
): { stop(): void } {
  const cached = renderedDocuments.get(text);
  const waiting: ShownPiece[] = cached ? [...cached.pieces] : [];
  let footnotes = cached?.footnotes;
  let allRendered = cached !== undefined;
  let nextWaiting = 0;
  let anythingShown = false;
  let stopped = false;
  let cancelFrame: (() => void) | undefined;

  const showBatch = () => {
    cancelFrame = undefined;
    if (stopped) return;
    let characters = 0;
    let html = "";
    const start = nextWaiting;
    while (
      nextWaiting < waiting.length &&
      (nextWaiting === start ||
        characters + waiting[nextWaiting].sourceLength <= options.frameBudget)
    ) {
      const piece = waiting[nextWaiting];
      characters += piece.sourceLength;
      nextWaiting += 1;
      if (piece.html === "") continue;
      html += anythingShown ? `\n${piece.html}` : piece.html;
      anythingShown = true;
    }
    const complete = allRendered && nextWaiting === waiting.length;
    if (complete) {
      if (footnotes) html += `\n${footnotes}`;
      if (!cached) renderedDocuments.set(text, { pieces: waiting, footnotes });
    }
    if (html !== "") handlers.append(html);
    if (nextWaiting < waiting.length) schedule();
  };
  const schedule = () => {
    if (!stopped && !cancelFrame) cancelFrame = options.nextFrame(showBatch);
  };
  const fail = (failure: Error) => {
    if (stopped) return;
    stop();
    handlers.failed(failure);
  };

  const job = cached
    ? undefined
    : startRenderJob(text, {
        part(part: HtmlPart) {
          if (part.kind === "footnotes") footnotes = part.html;
          else waiting.push({ html: part.html, sourceLength: part.sourceLength });
          schedule();
        },
        done() {
          allRendered = true;
          schedule();
        },
        failed(message) {
          fail(new Error(message));
        },
      });
  if (cached) showBatch();

  function stop() {
    stopped = true;
    cancelFrame?.();
    cancelFrame = undefined;
    job?.cancel();
  }
  return { stop };
}
