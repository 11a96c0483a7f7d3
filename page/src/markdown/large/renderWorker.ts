import { partToHtml } from "./pieceHtml";
import {
  failureMessage,
  type HelperLost,
  type HelperMessage,
  type HelpRequest,
  type RenderReply,
  type RenderRequest,
  type TextArrival,
  type TextForHelper,
  type TextSource,
  type WarmUp,
} from "./renderProtocol";
import { buffersOf, decodeChunks, hostTextDecoder } from "../../host/textBytes";
import { ArrivingPlan } from "./arrivingPlan";
import { HelperPieces } from "./helperPieces";
import {
  helperShare,
  parseHelperShare,
  planPieces,
  renderPieces,
  renderPlannedPieces,
  type PiecePlan,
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
    | ((
        event: MessageEvent<RenderRequest | HelpRequest | HelperLost | WarmUp | TextArrival>,
      ) => void)
    | null;
  postMessage(message: RenderReply): void;
}

const scope = self as unknown as WorkerScope;

let current: { job: number; helper: HelperPieces } | undefined;

function textOf(source: TextSource): string {
  return "text" in source ? source.text : decodeChunks(source.chunks);
}

// The text arriving from the host, planned as it comes.
let arriving:
  | {
      id: number;
      decoder: TextDecoder;
      planner: ArrivingPlan;
      chunks: Uint8Array[];
      plan?: PiecePlan;
      failure?: unknown;
    }
  | undefined;

function receive(message: TextArrival) {
  if ("start" in message) {
    arriving = {
      id: message.arriving,
      decoder: hostTextDecoder(),
      planner: new ArrivingPlan(),
      chunks: [],
    };
    return;
  }
  if (arriving?.id !== message.arriving) return;
  if ("drop" in message) {
    arriving = undefined;
    return;
  }
  if (arriving.failure !== undefined) return;
  try {
    if ("chunk" in message) {
      arriving.chunks.push(message.chunk);
      arriving.planner.add(arriving.decoder.decode(message.chunk, { stream: true }));
    } else {
      arriving.planner.add(arriving.decoder.decode());
      arriving.plan = arriving.planner.finish();
    }
  } catch (error) {
    // Kept for the render request, which reports it as its own failure.
    arriving.failure = error;
  }
}

// The plan and the bytes of text number `id`, which has arrived in full.
function takeArrived(id: number): { plan: PiecePlan; source: TextSource } {
  const text = arriving;
  arriving = undefined;
  if (text?.id !== id) throw new Error("the document's text did not reach its renderer");
  if (text.failure !== undefined) throw text.failure;
  if (!text.plan) throw new Error("the document's text reached its renderer only in part");
  return { plan: text.plan, source: { chunks: text.chunks } };
}

function textFromRenderer(port: MessagePort): Promise<TextSource> {
  return new Promise((resolve) => {
    port.onmessage = ({ data }: MessageEvent<TextForHelper>) => {
      port.onmessage = null;
      resolve(data.source);
    };
  });
}

async function render({ job, source: given, helper: port }: RenderRequest) {
  // The helper gets the text once the first piece is out: until then the
  // other core is the page's, and the first piece does not wait for the helper.
  let helperWaits = port !== undefined;
  try {
    const { plan, source } =
      "arrived" in given
        ? takeArrived(given.arrived)
        : { plan: planPieces(textOf(given)), source: given };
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
  if ("arriving" in data) receive(data);
  else if ("warmUp" in data) warmUp();
  else if ("port" in data) void help(data);
  else if ("helperLost" in data) {
    if (current?.job === data.job) current.helper.lost();
  } else void render(data);
};
