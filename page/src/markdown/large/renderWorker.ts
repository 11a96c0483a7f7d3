import { partToHtml } from "./pieceHtml";
import {
  failureMessage,
  type HelperLost,
  type HelperMessage,
  type HelpRequest,
  type RenderReply,
  type RenderRequest,
  type TextForHelper,
  type TextSource,
  type WarmUp,
} from "./renderProtocol";
import { buffersOf, decodeChunks } from "../../host/textBytes";
import { HelperPieces } from "./helperPieces";
import {
  helperShare,
  parseHelperShare,
  planPieces,
  renderPieces,
  renderPlannedPieces,
} from "./renderPieces";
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

let current: { job: number; helper: HelperPieces } | undefined;

function textOf(source: TextSource): string {
  return "text" in source ? source.text : decodeChunks(source.chunks);
}

function textFromRenderer(port: MessagePort): Promise<TextSource> {
  return new Promise((resolve) => {
    port.onmessage = ({ data }: MessageEvent<TextForHelper>) => {
      port.onmessage = null;
      resolve(data.source);
    };
  });
}

async function render({ job, source, helper: port }: RenderRequest) {
  // The helper gets the text once the first piece is out: until then the
  // other core is the page's, and the first piece does not wait for the helper.
  let helperWaits = port !== undefined;
  try {
    const plan = planPieces(textOf(source));
    const helper = new HelperPieces(port, helperShare(plan));
    current = { job, helper };
    const parts = renderPlannedPieces(plan, helper.take);
    let nextPiece = 0;
    for (;;) {
      if (nextPiece < plan.entries.length) {
        for (const needed of [...plan.needs(nextPiece), nextPiece]) {
          await helper.awaitPiece(needed);
        }
      }
      const step = parts.next();
      if (step.done) break;
      if (step.value.kind === "piece") nextPiece = step.value.index + 1;
      scope.postMessage({ job, kind: "part", part: partToHtml(step.value) });
      if (port && helperWaits) {
        helperWaits = false;
        // Decoded here, the bytes themselves can go: the helper decodes its own text.
        const transfer = "chunks" in source ? buffersOf(source.chunks) : [];
        port.postMessage({ source } satisfies TextForHelper, transfer);
      }
    }
    scope.postMessage({ job, kind: "done" });
  } catch (error) {
    scope.postMessage({ job, kind: "failed", message: failureMessage(error) });
  } finally {
    port?.close();
    current = undefined;
  }
}

async function help({ port }: HelpRequest) {
  try {
    const text = textOf(await textFromRenderer(port));
    for (const parsed of parseHelperShare(planPieces(text))) {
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
  else if ("port" in data) void help(data);
  else if ("helperLost" in data) {
    if (current?.job === data.job) current.helper.lost();
  } else void render(data);
};
