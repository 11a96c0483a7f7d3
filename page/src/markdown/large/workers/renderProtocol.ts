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
 * Asks a worker to help another: to read the block pass of the stretch of
 * the text that comes over `port` from the render worker, as a
 * {@link CutsRequest}, then, once a {@link HelperWork} comes, to parse and
 * finish that stretch's pieces and send them back there.
 */
export interface HelpRequest {
  port: MessagePort;
}

/**
 * Tells a helper to parse and finish its stretch's pieces, in order: the
 * labels that may be defined anywhere in the text, and the marker for its
 * placeholders. Sent once the first piece is out, or at once where there
 * are processors to spare.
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
}

/** The cuts in the stretch asked for, or `null` where they could not be found. */
export interface CutsReply {
  kind: "cuts";
  cuts: number[] | null;
}

/** A piece a helper parsed, where it starts in the text and how long it is. */
export type HelperMessage =
  ({ kind: "parsed"; start: number; length: number } & ParsedElsewhere) | { kind: "finished" };

export type RenderReply = { job: number } & (
  | { kind: "part"; part: HtmlPart }
  | { kind: "helpersDone" }
  | { kind: "done" }
  | { kind: "failed"; message: string }
);

export function failureMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
