import type { HtmlPart, ParsedElsewhere } from "../convert";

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
   * Whether the helpers only read the block pass and are then let go (each
   * with `helperDone`): the text is too long for each to hold a parse of its
   * share.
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
 * Asks a worker to help another: to read the block pass of the stretch of
 * the text that comes over `port` from the render worker, as a
 * {@link CutsRequest}, and, when it brings work, to parse and finish that
 * stretch's pieces and send them back there.
 */
export interface HelpRequest {
  port: MessagePort;
}

/**
 * What a helper needs to parse and finish its stretch's pieces: the labels
 * that may be defined anywhere in the text, and the marker for its
 * placeholders.
 */
export interface HelperWork {
  defined: { links: string[]; footnotes: string[] };
  marker: string;
}

/**
 * A stretch of the text in which to find the cuts (see `cutsInStretch`), from
 * `from`, one of `ends`, where the helpers' stretches start.
 */
export interface CutsRequest {
  stretch: string;
  from: number;
  last: boolean;
  ends: number[];
  /** Without it the helper only reads the cuts. */
  work?: HelperWork;
}

/**
 * The next cuts in the stretch asked for, after those sent before, as offsets
 * in the stretch; `done` with the last of them. `null` where they could not
 * be found: none follow.
 */
export interface CutsReply {
  kind: "cuts";
  cuts: number[] | null;
  done: boolean;
}

/** A piece a helper parsed, where it starts in the text and how long it is. */
export type ParsedPiece = { kind: "parsed"; start: number; length: number } & ParsedElsewhere;

export type HelperMessage = ParsedPiece | { kind: "finished" };

export type RenderReply = { job: number } & (
  | { kind: "part"; part: HtmlPart }
  // Helper `slot` has sent all it will: it may be ended before the job is.
  | { kind: "helperDone"; slot: number }
  | { kind: "done" }
  | { kind: "failed"; message: string }
);

export function failureMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
