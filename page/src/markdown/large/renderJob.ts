import {
  failureMessage,
  type HelperLost,
  type HelpRequest,
  type RenderReply,
  type RenderRequest,
  type TextSource,
  type WarmUp,
} from "./renderProtocol";
import { buffersOf, takeTextBytes } from "../../host/textBytes";
import { partToHtml, type HtmlPart } from "./pieceHtml";
import { renderPieces } from "./renderPieces";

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
// A helper made ready ahead of the first large document.
let idleHelper: Worker | undefined;
let lastJob = 0;

/**
 * Replaces how workers are made; `undefined` renders on the page's own
 * thread. `helpers` says whether a job may start a second worker to help.
 */
export function setRenderWorkerFactory(
  factory: WorkerFactory | undefined,
  { helpers = false }: { helpers?: boolean } = {},
) {
  idleWorker?.terminate();
  idleWorker = undefined;
  idleHelper?.terminate();
  idleHelper = undefined;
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
  return (
    helpersWanted &&
    typeof MessageChannel !== "undefined" &&
    globalThis.navigator?.hardwareConcurrency > 1
  );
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
  idleWorker ??= warmedUp(newWorker());
  if (helpersAvailable()) idleHelper ??= warmedUp(newWorker());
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

// Past this many characters a helper costs more than it brings: its heap
// adds a few hundred megabytes at the peak, and on two cores it takes the
// time the page needs to paint, while the whole render ends no sooner.
const helpedUpTo = 8 * 1024 * 1024;

interface Helper {
  port: MessagePort;
  stop(): void;
}

// With a second core free, a second worker parses half of the pieces. It is
// started for the job and ended with it; if it fails, the render worker is
// told to do its share.
function startHelper(job: number, renderer: Worker): Helper | undefined {
  if (!helpersAvailable()) return undefined;
  const helper = idleHelper ?? newWorker();
  idleHelper = undefined;
  if (!helper) return undefined;
  const channel = new MessageChannel();
  helper.onerror = (event: ErrorEvent) => {
    event.preventDefault();
    helper.terminate();
    renderer.postMessage({ job, helperLost: true } satisfies HelperLost);
  };
  // The text comes from the render worker, which passes on what it was given.
  helper.postMessage({ port: channel.port1 } satisfies HelpRequest, [channel.port1]);
  return { port: channel.port2, stop: () => helper.terminate() };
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
  const helper = text.length <= helpedUpTo ? startHelper(job, worker) : undefined;
  const finish = () => {
    settled = true;
    worker.onmessage = null;
    worker.onerror = null;
    helper?.stop();
  };
  worker.onmessage = ({ data }: MessageEvent<RenderReply>) => {
    if (settled || data.job !== job) return;
    heardBack = true;
    if (data.kind === "part") {
      handlers.part(data.part);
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
  const request: RenderRequest = { job, source, helper: helper?.port };
  const transfer = "chunks" in source ? buffersOf(source.chunks) : [];
  worker.postMessage(request, helper ? [helper.port, ...transfer] : transfer);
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
      part = next.done ? undefined : partToHtml(next.value);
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
