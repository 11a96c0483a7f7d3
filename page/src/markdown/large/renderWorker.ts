import { partToHtml } from "./pieceHtml";
import {
  failureMessage,
  parsedByHelper,
  type HelperLost,
  type HelperMessage,
  type HelpRequest,
  type RenderReply,
  type RenderRequest,
  type WarmUp,
} from "./renderProtocol";
import { parsePiecesFor, renderPieces, type ParsedElsewhere } from "./renderPieces";
import { warmUpText } from "./warmUpText";

// Parses and converts large documents away from the page's thread, posting
// each piece as soon as it is finished. The page ends a job it no longer
// wants by terminating the worker, so one job runs at a time, to its end.
//
// Parsing is most of the work, so a second worker may help: it parses every
// other piece and sends the trees over, while this one parses the rest and
// converts them all in document order.

interface WorkerScope {
  onmessage:
    ((event: MessageEvent<RenderRequest | HelpRequest | HelperLost | WarmUp>) => void) | null;
  postMessage(message: RenderReply): void;
}

const scope = self as unknown as WorkerScope;

// A helper that says nothing for this long is given up on.
const HELPER_PATIENCE_MS = 5_000;

class HelperPieces {
  private readonly ready = new Map<number, ParsedElsewhere>();
  private finished: boolean;
  private wake: (() => void) | undefined;

  constructor(port: MessagePort | undefined) {
    this.finished = port === undefined;
    if (port) port.onmessage = ({ data }: MessageEvent<HelperMessage>) => this.receive(data);
  }

  private receive(message: HelperMessage) {
    if (message.kind === "parsed") this.ready.set(message.index, message);
    else this.finished = true;
    this.wake?.();
  }

  lost() {
    this.receive({ kind: "finished" });
  }

  take = (index: number): ParsedElsewhere | undefined => {
    const found = this.ready.get(index);
    this.ready.delete(index);
    return found;
  };

  /** Waits until the helper's piece `index` is in, unless it will never come. */
  async awaitPiece(index: number) {
    while (!this.finished && parsedByHelper(index) && !this.ready.has(index)) {
      const heard = await new Promise<boolean>((resolve) => {
        const timer = setTimeout(() => resolve(false), HELPER_PATIENCE_MS);
        this.wake = () => {
          clearTimeout(timer);
          resolve(true);
        };
      });
      this.wake = undefined;
      if (!heard) this.finished = true;
    }
  }
}

let current: { job: number; helper: HelperPieces } | undefined;

async function render({ job, text, helper: port }: RenderRequest) {
  const helper = new HelperPieces(port);
  current = { job, helper };
  try {
    const parts = renderPieces(text, undefined, helper.take);
    let nextPiece = 0;
    for (;;) {
      await helper.awaitPiece(nextPiece);
      const step = parts.next();
      if (step.done) break;
      if (step.value.kind === "piece") nextPiece = step.value.index + 1;
      scope.postMessage({ job, kind: "part", part: partToHtml(step.value) });
    }
    scope.postMessage({ job, kind: "done" });
  } catch (error) {
    scope.postMessage({ job, kind: "failed", message: failureMessage(error) });
  } finally {
    port?.close();
    current = undefined;
  }
}

function help({ text, port }: HelpRequest) {
  try {
    for (const parsed of parsePiecesFor(text, parsedByHelper)) {
      port.postMessage({ kind: "parsed", ...parsed } satisfies HelperMessage);
    }
  } catch {
    // The render worker parses whatever is missing itself.
  } finally {
    port.postMessage({ kind: "finished" } satisfies HelperMessage);
    port.close();
  }
}

function warmUp() {
  try {
    for (let round = 0; round < 5; round += 1) {
      for (const part of renderPieces(warmUpText)) partToHtml(part);
    }
  } catch {
    // Only time is lost: the first job compiles what it needs itself.
  }
}

scope.onmessage = ({ data }) => {
  if ("warmUp" in data) warmUp();
  else if ("port" in data) help(data);
  else if ("helperLost" in data) {
    if (current?.job === data.job) current.helper.lost();
  } else void render(data);
};
