// Rendering off the page's thread: the render worker, the helpers that read
// and parse stretches of the text beside it, and what they say to each other.
export { helperWork, helpWithStretch, StretchReaders } from "./helperCuts";
export { HelperPieces } from "./helperPieces";
export {
  prepareRenderWorker,
  releaseIdleRenderWorkers,
  setRenderWorkerFactory,
  startRenderJob,
} from "./renderJob";
export type { RenderReply, RenderRequest } from "./renderProtocol";
