import { PiecePlan, defaultPieceSizes, textToPlan } from "../plan";
import { helperWork, helpWithStretch, StretchReaders, stretchesToRead } from "./helperCuts";
import {
  failureMessage,
  type CutsReply,
  type CutsRequest,
  type HelperLost,
  type HelperMessage,
  type HelpRequest,
  type RenderReply,
  type RenderRequest,
  type TextSource,
  type WarmUp,
} from "./renderProtocol";
import { decodeChunks } from "../../../host/textBytes";
import { renderPieces, renderPlannedPieces } from "../convert";
import { HelperPieces } from "./helperPieces";
import { warmUpText } from "./warmUpText";

// Parses and converts large documents away from the page's thread, posting
// each piece as soon as it is finished. The page ends a job it no longer
// wants by terminating the worker, so one job runs at a time, to its end.
//
// Parsing is most of the work, so other workers may help: each helper reads
// the block pass of a stretch of the text a part at a time, sends the cuts it
// finds, then parses and finishes the pieces they end and sends their HTML
// over. This worker does the same for the first, shorter stretch, plans on as
// the cuts come in, and puts the pieces in document order, filling in what
// depends on the rest of the text.
// Nothing is shown before it is final: a piece waits for the plan to reach
// the definitions its labels most likely use, and is parsed again here when
// the labels it was parsed with turn out wrong.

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

// The next message from the render worker. One that lets its helpers go
// without work ends them instead.
function nextMessage<T>(port: MessagePort): Promise<T> {
  return new Promise((resolve) => {
    port.onmessage = ({ data }: MessageEvent<T>) => {
      port.onmessage = null;
      resolve(data);
    };
  });
}

async function render({ job, source, helpers: ports, onlyCuts = false }: RenderRequest) {
  try {
    const text = textToPlan(textOf(source));
    const readers = new StretchReaders(ports, stretchesToRead(text, ports.length));
    const helped = new HelperPieces(onlyCuts ? 0 : ports.length);
    ports.forEach((port, slot) => {
      port.onmessage = ({ data }: MessageEvent<CutsReply | HelperMessage>) => {
        if (data.kind === "cuts") readers.answer(slot, data.cuts, data.done);
        else helped.receive(slot, data);
        // Everything it sent has come in by now: its heap can go long
        // before the job ends.
        if (data.kind === "finished") scope.postMessage({ job, kind: "helperDone", slot });
      };
    });
    current = {
      job,
      lost(slot) {
        readers.lost(slot);
        helped.lost(slot);
      },
    };
    const plan = new PiecePlan(text, defaultPieceSizes, readers.ends);
    readers.attach(plan);
    // The helpers start on their stretches once the first piece is out:
    // until then every processor is the first screen's, even where there
    // seem to be some to spare (helpers started at once made the first
    // screen later and the whole render no sooner). The first piece does
    // not wait for them.
    let helpersWait = !onlyCuts && ports.length > 0;
    const startHelpers = () => {
      readers.ask(onlyCuts ? undefined : () => helperWork(plan));
      helpersWait = false;
    };
    const parsedElsewhere = (index: number) => {
      const { start, piece } = plan.entries[index];
      return helped.take(start, piece.text.length, plan.parser(index));
    };
    const parts = renderPlannedPieces(plan, parsedElsewhere);
    for (let next = 0; ;) {
      await readers.planUntil(() => plan.entries.length > next);
      if (next < plan.entries.length) {
        const reach = plan.reachOf(next);
        await readers.planUntil(() => plan.covers(reach));
        for (const needed of [...plan.needs(next), next]) {
          const slot = plan.parser(needed);
          if (slot !== undefined && !helpersWait) {
            await helped.awaitPiece(plan.entries[needed].start, slot);
          }
        }
      }
      const step = parts.next();
      if (step.done) break;
      if (step.value.kind === "piece") next = step.value.index + 1;
      scope.postMessage({ job, kind: "part", part: step.value });
      startHelpers();
    }
    scope.postMessage({ job, kind: "done" });
  } catch (error) {
    scope.postMessage({ job, kind: "failed", message: failureMessage(error) });
  } finally {
    for (const port of ports) port.close();
    current = undefined;
  }
}

async function help({ port }: HelpRequest) {
  try {
    const request = await nextMessage<CutsRequest>(port);
    for (const message of helpWithStretch(request)) port.postMessage(message);
  } catch {
    // The render worker reads on and parses whatever is missing itself.
    port.postMessage({ kind: "cuts", cuts: null, done: true } satisfies CutsReply);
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
