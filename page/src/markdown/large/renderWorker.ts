import { cutsInStretch } from "./blockCuts";
import { findCutsWithHelpers } from "./helperCuts";
import {
  failureMessage,
  type CutsReply,
  type CutsRequest,
  type HelperLost,
  type HelperMessage,
  type HelpRequest,
  type RenderReply,
  type RenderRequest,
  type HelperWork,
  type TextSource,
  type WarmUp,
} from "./renderProtocol";
import { decodeChunks } from "../../host/textBytes";
import { parseForRenderer, placeholderMarker, renderPieces, renderPlannedPieces } from "./convert";
import { HelperPieces } from "./helperPieces";
import { helperWork, planPieces, textToPlan } from "./planPieces";
import { warmUpText } from "./warmUpText";

// Parses and converts large documents away from the page's thread, posting
// each piece as soon as it is finished. The page ends a job it no longer
// wants by terminating the worker, so one job runs at a time, to its end.
//
// Parsing is most of the work, so other workers may help: each helper
// parses and finishes its share of the pieces (beside a lone helper this
// worker takes a share too) and sends their HTML over, and this one puts
// them in document order, filling in what depends on the rest of the text.

interface WorkerScope {
  onmessage:
    ((event: MessageEvent<RenderRequest | HelpRequest | HelperLost | WarmUp>) => void) | null;
  postMessage(message: RenderReply): void;
}

const scope = self as unknown as WorkerScope;

// The job under way, and what to do when one of its helpers is gone.
let current: { job: number; lost(slot: number): void } | undefined;

function textOf(source: TextSource): string {
  return "text" in source ? source.text : decodeChunks(source.chunks);
}

// The cuts of the stretches the render worker asks for come first, then the
// pieces to parse.
function workFromRenderer(port: MessagePort): Promise<HelperWork> {
  return new Promise((resolve) => {
    port.onmessage = ({ data }: MessageEvent<HelperWork | CutsRequest>) => {
      if ("stretch" in data) {
        let cuts: number[] | null = null;
        try {
          cuts = cutsInStretch(data.stretch, data.last);
        } catch {
          // The render worker reads the stretch itself.
        }
        port.postMessage({ kind: "cuts", cuts } satisfies CutsReply);
        return;
      }
      port.onmessage = null;
      resolve(data);
    };
  });
}

async function render({
  job,
  source,
  helpers: cutters,
  helpEarly = false,
  onlyCuts = false,
}: RenderRequest) {
  const ports = onlyCuts ? [] : cutters;
  try {
    const text = textToPlan(textOf(source));
    // The helpers read the block pass beside this worker first.
    const finding = findCutsWithHelpers(text, cutters);
    const lostEarly = new Set<number>();
    current = {
      job,
      lost(slot) {
        lostEarly.add(slot);
        finding.lost(slot);
      },
    };
    const plan = planPieces(text, undefined, await finding.cuts);
    if (onlyCuts && cutters.length > 0) {
      for (const port of cutters) port.close();
      scope.postMessage({ job, kind: "helpersDone" });
    }
    const marker = ports.length > 0 ? placeholderMarker(text) : "";
    const work = ports.map((_, slot) => helperWork(plan, slot, ports.length));
    const helped = new HelperPieces(
      ports,
      work.map((pieces) => new Set(pieces.map(({ index }) => index))),
    );
    current = { job, lost: (slot) => helped.lost(slot) };
    for (const slot of lostEarly) helped.lost(slot);
    // The helpers get their pieces once the first piece is out, unless there
    // are processors to spare: until then the other cores are the page's.
    // The first piece does not wait for them either way.
    let helpersWait = ports.length > 0;
    const startHelpers = () => {
      if (!helpersWait) return;
      helpersWait = false;
      ports.forEach((port, slot) =>
        port.postMessage({ pieces: work[slot], marker } satisfies HelperWork),
      );
    };
    if (helpEarly) startHelpers();
    const parts = renderPlannedPieces(plan, helped.take);
    let nextPiece = 0;
    for (;;) {
      if (nextPiece < plan.entries.length) {
        for (const needed of [...plan.needs(nextPiece), nextPiece]) {
          await helped.awaitPiece(needed);
        }
      }
      const step = parts.next();
      if (step.done) break;
      if (step.value.kind === "piece") nextPiece = step.value.index + 1;
      scope.postMessage({ job, kind: "part", part: step.value });
      startHelpers();
    }
    scope.postMessage({ job, kind: "done" });
  } catch (error) {
    scope.postMessage({ job, kind: "failed", message: failureMessage(error) });
  } finally {
    for (const port of cutters) port.close();
    current = undefined;
  }
}

async function help({ port }: HelpRequest) {
  try {
    const { pieces, marker } = await workFromRenderer(port);
    for (const parsed of parseForRenderer(pieces, marker)) {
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
      Array.from(renderPieces(warmUpText));
    }
  } catch {
    // Only time is lost: the first job compiles what it needs itself.
  }
}

scope.onmessage = ({ data }) => {
  if ("warmUp" in data) warmUp();
  else if ("port" in data) void help(data);
  else if ("helperLost" in data) {
    if (current?.job === data.job) current.lost(data.helperLost);
  } else void render(data);
};
