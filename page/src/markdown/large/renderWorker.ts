import { partToHtml } from "./pieceHtml";
import {
  failureMessage,
  type HelperLost,
  type HelperMessage,
  type HelpRequest,
  type RenderReply,
  type RenderRequest,
  type WarmUp,
} from "./renderProtocol";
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

async function render({ job, text, helper: port }: RenderRequest) {
  try {
    const plan = planPieces(text);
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
  else if ("port" in data) help(data);
  else if ("helperLost" in data) {
    if (current?.job === data.job) current.helper.lost();
  } else void render(data);
};
