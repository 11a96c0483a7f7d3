import {
  failureMessage,
  type HelperLost,
  type HelpRequest,
  type RenderReply,
  type RenderRequest,
  type TextSource,
  type WarmUp,
} from "./renderProtocol";
import { usableProcessors } from "../../../host/platform";
import { buffersOf, takeTextBytes } from "../../../host/textBytes";
import { renderPieces, type HtmlPart } from "../convert";

export interface RenderJobHandlers {
  part(part: HtmlPart): void;
  done(): void;
  failed(message: string): void;
}

export interface RenderJob {
  /** Abandons the job: no handler is called afterwards and its work stops. */
  cancel(): void;
}

export type WorkerFactory = () => Worker;

function defaultWorkerFactory(): WorkerFactory | undefined {
  if (typeof Worker === "undefined") return undefined;
  return () => new Worker(new URL("./renderWorker.ts", import.meta.url), { type: "module" });
}

let createWorker = defaultWorkerFactory();
let helpersWanted = createWorker !== undefined;
// A worker that finished its job is kept for the next one: starting a worker
// means loading and compiling the whole renderer again.
let idleWorker: Worker | undefined;
// Helpers made ready ahead of the first large document: a helper that has to
// compile the parser while it parses takes far longer over its share.
const idleHelpers: Worker[] = [];
// Jobs under way in workers. Workers are made ready only while there is
// none: one made ready then would compile and warm up beside the job's own,
// slowing it and adding its heap to the job's, for a document not yet asked
// for.
let jobsUnderWay = 0;
let lastJob = 0;

/**
 * Replaces how workers are made; `undefined` renders on the page's own
 * thread. `helpers` says whether a job may start helper workers.
 */
export function setRenderWorkerFactory(
  factory: WorkerFactory | undefined,
  { helpers = false }: { helpers?: boolean } = {},
) {
  releaseIdleRenderWorkers();
  jobsUnderWay = 0;
  createWorker = factory;
  helpersWanted = helpers;
}

function newWorker(): Worker | undefined {
  try {
    return createWorker?.();
  } catch {
    return undefined;
  }
}

function takeWorker(): Worker | undefined {
  const worker = idleWorker ?? newWorker();
  idleWorker = undefined;
  return worker;
}

function helpersAvailable(): boolean {
  return helpersWanted && typeof MessageChannel !== "undefined" && usableProcessors() > 1;
}

function warmedUp(worker: Worker | undefined): Worker | undefined {
  worker?.postMessage({ warmUp: true } satisfies WarmUp);
  return worker;
}

/**
 * Starts the workers ahead of the first large document, so that opening one
 * does not wait for the renderer to load, compile and warm up.
 */
export function prepareRenderWorker() {
  if (jobsUnderWay > 0) return;
  idleWorker ??= warmedUp(newWorker());
  while (idleHelpers.length < helperCount()) {
    const helper = warmedUp(newWorker());
    if (!helper) break;
    idleHelpers.push(helper);
  }
}

/**
 * Ends the workers kept ready for the next job, each holding a whole
 * compiled renderer; `prepareRenderWorker` makes them again. Jobs under way
 * keep theirs.
 */
export function releaseIdleRenderWorkers() {
  idleWorker?.terminate();
  idleWorker = undefined;
  for (const helper of idleHelpers.splice(0)) helper.terminate();
}

// After a document of this many characters a worker holds far more memory
// than a fresh one, and the engine gives little of it back; it is replaced by
// a fresh worker, warmed up for the next document.
const retireAfter = 2 * 1024 * 1024;

function putBack(worker: Worker, renderedLength: number) {
  if (idleWorker) {
    worker.terminate();
  } else if (renderedLength >= retireAfter) {
    worker.terminate();
    idleWorker = warmedUp(newWorker());
  } else {
    idleWorker = worker;
  }
}

// Past this many characters helpers cost more than they bring: each one's
// heap adds a few hundred megabytes at the peak, and on two cores a helper
// takes the time the page needs to paint, while the whole render ends no
// sooner.
const helpedUpTo = 8 * 1024 * 1024;

// Beside a text too long for helpers to parse, one helper reads the block
// pass ahead of the render worker, which it outruns several times over. Each
// more would only add a heap of its own: with one for every processor, a very
// long opening took more processor time and memory and ended no sooner (Fix
// 26 in bench/large-documents.md).
const cutReaders = 1;

// Each helper adds about 200 MB at the peak of a 5 MB opening, and on a
// machine of sixteen processors seven helpers rendered it no sooner than five.
const mostHelpers = 5;

function helperCount(): number {
  return helpersAvailable() ? Math.min(mostHelpers, usableProcessors() - 1) : 0;
}

interface Helper {
  port: MessagePort;
  stop(): void;
}

// With other cores free, helper workers read and parse a stretch of the text each.
// They are started for the job and ended once they have sent all they will,
// or with the job; if one fails, the render worker is told to do its share.
function startHelpers(job: number, renderer: Worker, wanted: number): Helper[] {
  const workers = idleHelpers.splice(0, wanted);
  while (workers.length < wanted) {
    const worker = newWorker();
    if (!worker) break;
    workers.push(worker);
  }
  return workers.map((helper, slot) => {
    const channel = new MessageChannel();
    helper.onerror = (event: ErrorEvent) => {
      event.preventDefault();
      helper.terminate();
      renderer.postMessage({ job, helperLost: slot } satisfies HelperLost);
    };
    // The pieces to parse come from the render worker.
    helper.postMessage({ port: channel.port1 } satisfies HelpRequest, [channel.port1]);
    return { port: channel.port2, stop: () => helper.terminate() };
  });
}

/** Renders `text` piece by piece, off the page's thread when it can. */
export function startRenderJob(text: string, handlers: RenderJobHandlers): RenderJob {
  const worker = takeWorker();
  if (!worker) return startOnPageThread(text, handlers);

  const job = (lastJob += 1);
  let settled = false;
  let heardBack = false;
  let fallback: RenderJob | undefined;
  const chunks = takeTextBytes(text);
  const source: TextSource = chunks ? { chunks } : { text };
  const helped = text.length <= helpedUpTo;
  const wanted = helperCount();
  const helpers = startHelpers(job, worker, helped ? wanted : Math.min(cutReaders, wanted));
  // A text too long for helpers to parse needs all the memory it can get:
  // the helper that reads its block pass goes once it is done, the others at
  // once, and the next document's view makes them ready again.
  if (!helped) {
    for (const helper of idleHelpers.splice(0)) helper.terminate();
  }
  jobsUnderWay += 1;
  const finish = () => {
    if (!settled) jobsUnderWay -= 1;
    settled = true;
    worker.onmessage = null;
    worker.onerror = null;
    for (const helper of helpers) helper.stop();
  };
  worker.onmessage = ({ data }: MessageEvent<RenderReply>) => {
    if (settled || data.job !== job) return;
    heardBack = true;
    if (data.kind === "part") {
      handlers.part(data.part);
      return;
    }
    if (data.kind === "helperDone") {
      helpers[data.slot]?.stop();
      return;
    }
    finish();
    putBack(worker, text.length);
    if (data.kind === "done") handlers.done();
    else handlers.failed(data.message);
  };
  worker.onerror = (event: ErrorEvent) => {
    if (settled) return;
    event.preventDefault();
    finish();
    worker.terminate();
    if (heardBack) {
      handlers.failed(event.message || "The document renderer stopped.");
      return;
    }
    // The worker could not even start (its script did not load): render here
    // instead, and do not try workers again.
    createWorker = undefined;
    fallback = startOnPageThread(text, handlers);
  };
  const ports = helpers.map((helper) => helper.port);
  const request: RenderRequest = { job, source, helpers: ports, onlyCuts: !helped };
  const transfer = "chunks" in source ? buffersOf(source.chunks) : [];
  worker.postMessage(request, [...ports, ...transfer]);
  return {
    cancel() {
      if (fallback) fallback.cancel();
      if (settled) return;
      finish();
      worker.terminate();
    },
  };
}

// Without a worker the pieces are rendered one per task, so the page still
// paints between them and a cancelled job stops at the next piece.
function startOnPageThread(text: string, handlers: RenderJobHandlers): RenderJob {
  let cancelled = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const parts = renderPieces(text);
  const step = () => {
    timer = undefined;
    if (cancelled) return;
    let part: HtmlPart | undefined;
    try {
      const next = parts.next();
      part = next.done ? undefined : next.value;
    } catch (error) {
      handlers.failed(failureMessage(error));
      return;
    }
    if (!part) {
      handlers.done();
      return;
    }
    handlers.part(part);
    timer = setTimeout(step, 0);
  };
  timer = setTimeout(step, 0);
  return {
    cancel() {
      cancelled = true;
      if (timer !== undefined) clearTimeout(timer);
      parts.return();
    },
  };
}
