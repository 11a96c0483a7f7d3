import type { RenderedPart } from "./renderPieces";

/** Asks the render worker to render one text; `job` tags every reply. */
export interface RenderRequest {
  job: number;
  text: string;
}

export type RenderReply = { job: number } & (
  { kind: "part"; part: RenderedPart } | { kind: "done" } | { kind: "failed"; message: string }
);

export function failureMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
