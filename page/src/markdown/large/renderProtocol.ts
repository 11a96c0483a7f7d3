import type { HtmlPart, ParsedElsewhere } from "./convert";
import type { PieceToParse } from "./planPieces";

/**
 * A document's text as a worker receives it: the string itself, or the bytes
 * it was decoded from, in the chunks they arrived in, which the page hands
 * over without copying them.
 */
export type TextSource = { text: string } | { chunks: Uint8Array[] };

/**
 * Asks the render worker to render one text; `job` tags every reply. Helper
 * workers, when there are some, send the pieces they parse to `helpers`, one
 * port each, in the order of their slots.
 */
export interface RenderRequest {
  job: number;
  source: TextSource;
  helpers: MessagePort[];
  /**
   * Whether the helpers may start on their pieces before the first piece is
   * out: there are processors enough for the page, the render worker and
   * every helper.
   */
  helpEarly?: boolean;
  /**
   * Whether the helpers only read the block pass and are then let go (the
   * render worker says so with `helpersDone`): the text is too long for each
   * to hold a parse of its share.
   */
  onlyCuts?: boolean;
}

/** Tells the render worker that the helper in slot `helperLost` is gone: it parses that share itself. */
export interface HelperLost {
  job: number;
  helperLost: number;
}

/** Asks a fresh worker to render a small sample, so that its first real job starts warm. */
export interface WarmUp {
  warmUp: true;
}

/**
 * Asks a worker to help another: to find the cuts in the stretches of the
 * text that come over `port` from the render worker, as {@link CutsRequest}s,
 * then to parse and finish the pieces that come, as a {@link HelperWork}, and
 * send them back there.
 */
export interface HelpRequest {
  port: MessagePort;
}

/**
 * The pieces a helper is to parse and finish, in order, sent once the first
 * piece is out, and the marker for its placeholders.
 */
export interface HelperWork {
  pieces: PieceToParse[];
  marker: string;
}

/** A stretch of the text in which to find the cuts (see `cutsInStretch`). */
export interface CutsRequest {
  stretch: string;
  last: boolean;
}

/** The cuts in the stretch asked for, or `null` where they could not be found. */
export interface CutsReply {
  kind: "cuts";
  cuts: number[] | null;
}

export type HelperMessage =
  ({ kind: "parsed"; index: number } & ParsedElsewhere) | { kind: "finished" };

export type RenderReply = { job: number } & (
  | { kind: "part"; part: HtmlPart }
  | { kind: "helpersDone" }
  | { kind: "done" }
  | { kind: "failed"; message: string }
);

export function failureMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
