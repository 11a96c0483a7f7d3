import { failureMessage, type RenderReply, type RenderRequest } from "./renderProtocol";
import { renderPieces } from "./renderPieces";

// Parses and converts large documents away from the page's thread, posting
// each piece as soon as it is finished. The page ends a job it no longer
// wants by terminating the worker, so one job runs at a time, to its end.

interface WorkerScope {
  onmessage: ((event: MessageEvent<RenderRequest>) => void) | null;
  postMessage(message: RenderReply): void;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = ({ data: { job, text } }) => {
  try {
    for (const part of renderPieces(text)) scope.postMessage({ job, kind: "part", part });
    scope.postMessage({ job, kind: "done" });
  } catch (error) {
    scope.postMessage({ job, kind: "failed", message: failureMessage(error) });
  }
};
