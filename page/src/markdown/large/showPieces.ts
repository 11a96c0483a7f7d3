import { shownPart, type ShownPiece } from "./pieceElements";
import { renderedDocuments, type RenderedDocument } from "./renderCache";
import { startRenderJob } from "./renderJob";

/** What of a document can be shown so far. */
export interface DocumentProgress {
  pieces: ShownPiece[];
  /** Set once every piece is shown. */
  footnotes: ShownPiece | undefined;
  complete: boolean;
  failure: Error | undefined;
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

// Building the elements of one piece of this size, and laying them out, takes
// a small share of a frame, so the page keeps answering while a document
// grows.
export const defaultShowOptions: ShowOptions = {
  frameBudget: 24 * 1024,
  nextFrame: animationFrame,
};

const nothingYet: DocumentProgress = {
  pieces: [],
  footnotes: undefined,
  complete: false,
  failure: undefined,
};

function firstBatch(pieces: readonly ShownPiece[], budget: number): ShownPiece[] {
  let count = 0;
  let characters = 0;
  while (
    count < pieces.length &&
    (count === 0 || characters + pieces[count].sourceLength <= budget)
  ) {
    characters += pieces[count].sourceLength;
    count += 1;
  }
  return pieces.slice(0, count);
}

function progressFromCache(cached: RenderedDocument, options: ShowOptions): DocumentProgress {
  const pieces = firstBatch(cached.pieces, options.frameBudget);
  const complete = pieces.length === cached.pieces.length;
  return {
    pieces,
    footnotes: complete ? cached.footnotes : undefined,
    complete,
    failure: undefined,
  };
}

/**
 * What shows at once: an already rendered document's first screen, else
 * nothing yet.
 */
export function initialProgress(
  text: string,
  options: ShowOptions = defaultShowOptions,
): DocumentProgress {
  const cached = renderedDocuments.get(text);
  return cached ? progressFromCache(cached, options) : nothingYet;
}

/**
 * Shows `text` by handing growing progress to `publish`, a frame's worth of
 * pieces at a time: from the cache when the text was rendered before, else as
 * the renderer finishes its pieces. `stop` abandons the rendering.
 */
export function showPieces(
  text: string,
  publish: (progress: DocumentProgress) => void,
  options: ShowOptions = defaultShowOptions,
): { stop(): void } {
  const cached = renderedDocuments.get(text);
  let shown = cached ? progressFromCache(cached, options).pieces : [];
  const waiting: ShownPiece[] = cached ? cached.pieces.slice(shown.length) : [];
  let nextWaiting = 0;
  let footnotes = cached?.footnotes;
  let allRendered = cached !== undefined;
  let stopped = false;
  let cancelFrame: (() => void) | undefined;

  const showBatch = () => {
    cancelFrame = undefined;
    if (stopped) return;
    let characters = 0;
    const start = nextWaiting;
    while (
      nextWaiting < waiting.length &&
      (nextWaiting === start ||
        characters + waiting[nextWaiting].sourceLength <= options.frameBudget)
    ) {
      characters += waiting[nextWaiting].sourceLength;
      nextWaiting += 1;
    }
    shown = shown.concat(waiting.slice(start, nextWaiting));
    const complete = allRendered && nextWaiting === waiting.length;
    if (complete && !cached) renderedDocuments.set(text, { pieces: shown, footnotes });
    publish({
      pieces: shown,
      footnotes: complete ? footnotes : undefined,
      complete,
      failure: undefined,
    });
    if (nextWaiting < waiting.length) schedule();
  };
  const schedule = () => {
    if (!stopped && !cancelFrame) cancelFrame = options.nextFrame(showBatch);
  };
  const fail = (failure: Error) => {
    if (stopped) return;
    stop();
    publish({ pieces: shown, footnotes: undefined, complete: false, failure });
  };

  const job = cached
    ? undefined
    : startRenderJob(text, {
        part(part) {
          try {
            const piece = shownPart(part);
            if (part.kind === "footnotes") footnotes = piece;
            else waiting.push(piece);
          } catch (error) {
            fail(error instanceof Error ? error : new Error(String(error)));
            return;
          }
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
  if (cached && waiting.length > 0) schedule();

  function stop() {
    stopped = true;
    cancelFrame?.();
    cancelFrame = undefined;
    job?.cancel();
  }
  return { stop };
}
