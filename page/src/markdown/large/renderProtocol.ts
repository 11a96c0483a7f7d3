import type { HtmlPart } from "./pieceHtml";
import type { ParsedElsewhere } from "./renderPieces";

/**
 * Asks the render worker to render one text; `job` tags every reply. A
 * helper worker, when there is one, sends the pieces it parses to `helper`.
 */
export interface RenderRequest {
  job: number;
  text: string;
  helper?: MessagePort;
}

/** Tells the render worker that its helper is gone: it parses every piece itself. */
export interface HelperLost {
  job: number;
  helperLost: true;
}

/** Asks a fresh worker to render a small sample, so that its first real job starts warm. */
export interface WarmUp {
  warmUp: true;
}

/** Asks a worker to help another: to parse its share of `text` and send it to `port`. */
export interface HelpRequest {
  text: string;
  port: MessagePort;
}

export type HelperMessage =
  ({ kind: "parsed"; index: number } & ParsedElsewhere) | { kind: "finished" };

export type RenderReply = { job: number } & (
  { kind: "part"; part: HtmlPart } | { kind: "done" } | { kind: "failed"; message: string }
);

export function failureMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
