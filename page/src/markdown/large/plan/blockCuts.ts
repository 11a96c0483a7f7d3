import type { Event, Token, TokenizeContext } from "micromark-util-types";
import { readBlockPass, type BlockPass } from "../parse";

// Where top-level blocks end, as the parser itself sees them. The parser's
// block pass (containers and flow, before the inline content is parsed) is a
// fraction of the whole parse, and only it knows for sure whether a line
// continues a list item, a fenced code block or an HTML block. A cut is made
// before a line that
// - follows a blank line and starts with a character other than white space
//   in its first column (no lazy continuation, no indented code),
// - lies inside no top-level container and no top-level flow construct, and
// - follows no construct that the end of a piece would close otherwise than
//   the line does: a fenced code block or an HTML block left open in a
//   container (the container's end closes it, without the blank lines before
//   that end, while the end of the text keeps them), and indented code (the
//   parser lets an empty list item or one not starting at 1 open only when
//   nothing is open before it, and indented code stays open over blank lines).
// A byte-order mark would be dropped from the start of a piece, so no cut is
// made before one. Inside a top-level run of link reference definitions, one
// to a line, a cut is also made before each definition: such a run parses the
// same wherever it is split, and documents often end with thousands of them.
// Only a plain form is recognised (no escapes, angle brackets or parentheses,
// the title closed on the same line), so that each definition of a run is
// complete on its line.

interface Span {
  type: string;
  start: number;
  end: number;
  /** For a fenced code block: whether a closing fence ends it. */
  closed?: boolean;
}

const oneLineDefinition =
  /^\[(?=[^\]]*[^\s\]])(?!\^)[^[\]\\]{1,999}\]:[ \t]*[^\s<>()\\\p{Cc}]+(?:[ \t]+(?:"[^"\\]*"|'[^'\\]*'))?[ \t]*$/u;
const blank = /^[ \t]*$/;
const BYTE_ORDER_MARK = 0xfeff;

type Tokenizer = TokenizeContext;

// What the flow holds between constructs: line ends and the white space of
// blank lines.
const trivia = new Set(["lineEnding", "lineEndingBlank", "linePrefix", "whitespace"]);
type FlowToken = Token & { _tokenizer?: Tokenizer };

// Top-level containers, and every flow construct at the top of its flow.
function blockSpans(text: string, events: Event[]) {
  // The parser's offsets start after a leading byte-order mark.
  const shift = text.charCodeAt(0) === BYTE_ORDER_MARK ? 1 : 0;
  const containers: Span[] = [];
  const flows = new Set<Tokenizer>();
  let depth = 0;
  for (const [kind, token] of events) {
    if (kind === "exit") depth -= 1;
    else {
      if (depth === 0 && token.type !== "chunkFlow") {
        containers.push({
          type: token.type,
          start: token.start.offset + shift,
          end: token.end.offset + shift,
        });
      }
      const flow = (token as FlowToken)._tokenizer;
      if (token.type === "chunkFlow" && flow) flows.add(flow);
      depth += 1;
    }
  }
  const constructs: Span[] = [];
  for (const flow of flows) {
    let level = 0;
    let fenced: Span | undefined;
    for (const [kind, token] of flow.events) {
      if (kind === "exit") {
        level -= 1;
        continue;
      }
      if (level === 0 && !trivia.has(token.type)) {
        fenced = {
          type: token.type,
          start: token.start.offset + shift,
          end: token.end.offset + shift,
        };
        if (token.type === "codeFenced") fenced.closed = false;
        constructs.push(fenced);
      } else if (level === 1 && token.type === "codeFencedFence" && fenced?.type === "codeFenced") {
        // The second fence of a block closes it.
        fenced.closed = fenced.start !== token.start.offset + shift;
      }
      level += 1;
    }
  }
  constructs.sort((a, b) => a.start - b.start);
  return { containers, constructs };
}

// Every cut in `text`, read as a text of its own, whose block pass is `events`.
function cutsIn(text: string, events: Event[]): number[] {
  const { containers, constructs } = blockSpans(text, events);
  const cuts: number[] = [];
  let container = 0;
  let construct = 0;
  // The last construct that ended at or before the line, and whether it sits
  // in a container.
  let before: Span | undefined;
  let beforeInContainer = false;
  let lastContainerEnd = -1;
  let runOfDefinitions = false;
  let previousBlank = false;
  let start = 0;
  while (start <= text.length) {
    const feed = text.indexOf("\n", start);
    const end = feed === -1 ? text.length : feed;
    while (container < containers.length && containers[container].end <= start) {
      lastContainerEnd = containers[container].end;
      container += 1;
    }
    const inContainer = container < containers.length && containers[container].start < start;
    while (construct < constructs.length && constructs[construct].end <= start) {
      before = constructs[construct];
      beforeInContainer = before.start < lastContainerEnd || inContainer;
      construct += 1;
    }
    const inConstruct = construct < constructs.length && constructs[construct].start < start;

    const line = text.slice(start, end);
    const isBlank = blank.test(line);
    const first = text.charCodeAt(start);
    const blockStart =
      !inContainer &&
      !inConstruct &&
      !isBlank &&
      first !== 0x20 &&
      first !== 0x09 &&
      first !== BYTE_ORDER_MARK;
    const afterOpenInContainer =
      beforeInContainer &&
      before !== undefined &&
      (before.type === "htmlFlow" || (before.type === "codeFenced" && !before.closed));
    const afterIndentedCode = before?.type === "codeIndented";
    if (start > 0 && previousBlank && blockStart && !afterOpenInContainer && !afterIndentedCode) {
      cuts.push(start);
    }
    // A run of definitions starts where a top-level block starts.
    const definition = line.charAt(0) === "[" && oneLineDefinition.test(line);
    const continuesRun: boolean = runOfDefinitions && definition && !inContainer;
    if (continuesRun && cuts[cuts.length - 1] !== start) {
      cuts.push(start);
    }
    runOfDefinitions =
      definition &&
      !inContainer &&
      (continuesRun || (!inConstruct && (start === 0 || previousBlank) && blockStart));
    previousBlank = isBlank;
    if (feed === -1) break;
    start = feed + 1;
  }
  return cuts;
}

// The block pass can read the text a stretch at a time. A stretch starts at a
// cut, where the parser is in the state it starts a text in, so the cuts it
// gives are the whole text's, except on its last line, where the end of the
// stretch closes what the text may go on with: that line is left for the
// next stretch. Stretches keep the pass's memory small, let the first cuts be
// known long before the last, and can be read side by side.

// The cuts of a stretch that the text after it cannot change.
function lasting(cuts: number[], stretch: string, last: boolean): number[] {
  if (last) return cuts;
  const lastLine = stretch.lastIndexOf("\n", stretch.length - 2) + 1;
  return cuts.filter((cut) => cut < lastLine);
}

/**
 * `nextStretch` read within `stretch`, a part of a text that starts at one of
 * its cuts (or at its start) and ends at a line end; `last` says whether it
 * ends the text. The cuts are offsets in the stretch; none is on its last line
 * unless it ends the text.
 */
export function nextStretchIn(
  stretch: string,
  from: number,
  last: boolean,
  length = STRETCH_LENGTH,
): StretchRead {
  const read = nextStretch(stretch, from, length);
  if (read.last) read.cuts = lasting(read.cuts, stretch, last);
  return read;
}

/** Every cut `nextStretchIn` gives in `stretch`, read from its start to its end. */
export function cutsInStretch(stretch: string, last: boolean): number[] {
  return lasting(findCutPoints(stretch), stretch, last);
}

// The block pass reads this much of the text at a time.
const STRETCH_LENGTH = 128 * 1024;

/** The end of the stretch that starts at `from` and holds at least `length` characters. */
function stretchEnd(text: string, from: number, length: number): number {
  const feed = text.indexOf("\n", from + length - 1);
  return feed === -1 ? text.length : feed + 1;
}

// The lines a cut can be made before: one after a blank line that starts in
// its first column, and a one-line definition.
const possibleCut = /((?:^|\n)[ \t]*\n)(?=[^ \t\n\uFEFF])|\n(?=\[)/g;

// Where a stretch from `from` must reach to hold the first line after it
// that a cut could be made before, and the line after that one (a stretch's
// last line gives no cut). A text that is one long block has none until the
// block ends, so its block pass is read once, not at every doubling.
function pastFirstPossibleCut(text: string, from: number): number {
  // From the line end before `from`, so that a blank line at `from` counts.
  possibleCut.lastIndex = Math.max(0, from - 1);
  for (let found; (found = possibleCut.exec(text));) {
    const line = found.index + found[0].length;
    if (line <= from) continue;
    const lineEnd = text.indexOf("\n", line);
    const afterBlank = found[1] !== undefined;
    if (
      !afterBlank &&
      !oneLineDefinition.test(text.slice(line, lineEnd === -1 ? undefined : lineEnd))
    ) {
      continue;
    }
    return lineEnd === -1 ? text.length : stretchEnd(text, lineEnd + 1, 1);
  }
  return text.length;
}

/** One stretch's block pass and the cuts it gives, as offsets in the whole text. */
export interface StretchRead {
  cuts: number[];
  /** Whether the stretch reaches the end of the text. */
  last: boolean;
  /** The stretch's own text, and its block pass, where offsets start at `from`. */
  stretch: string;
  pass: BlockPass;
}

/**
 * The next cuts of `text` after `from`, which is a cut or the start, read in
 * one stretch of about `length` characters, or a longer one when a block
 * outlasts it.
 */
export function nextStretch(text: string, from: number, length = STRETCH_LENGTH): StretchRead {
  // A stretch that ends before this can give no cut, and would only be read
  // again, longer.
  const least = pastFirstPossibleCut(text, from);
  for (let reach = length; ; reach *= 2) {
    const to = Math.max(stretchEnd(text, from, reach), least);
    reach = Math.max(reach, to - from);
    const last = to === text.length;
    const stretch = text.slice(from, to);
    const pass = readBlockPass(stretch);
    const cuts = lasting(cutsIn(stretch, pass.events), stretch, last).map((cut) => cut + from);
    // With no cut found, one block is longer than the stretch.
    if (last || cuts.length > 0) return { cuts, last, stretch, pass };
  }
}

/**
 * The cuts of `text` after `from`, which is a cut or the start, in order, a
 * stretch at a time: each step of the iterator reads one more stretch.
 */
export function* cutPointsInStretches(
  text: string,
  from = 0,
  stretchLength = STRETCH_LENGTH,
): Generator<number[], void, undefined> {
  for (;;) {
    const { cuts, last } = nextStretch(text, from, stretchLength);
    yield cuts;
    if (last) return;
    from = cuts[cuts.length - 1];
  }
}

/** The offsets of every line start where a cut is safe, in order. */
export function findCutPoints(text: string): number[] {
  const cuts: number[] = [];
  for (const found of cutPointsInStretches(text)) {
    for (const cut of found) cuts.push(cut);
  }
  return cuts;
}

// A heading after a blank line nearly always starts a top-level block.
const likelyCut = /(?<=\n[ \t]*\n)#{1,6}[ \t]/g;

/** A stretch of a text read from a start that may not be a cut, to be checked by the one before. */
export interface GuessedStretch {
  /** Where it starts. */
  from: number;
  /** The stretch itself: a little past the start of the next one, if there is one. */
  text: string;
  last: boolean;
}

// How far a stretch reaches into the next, to see whether the next one's
// start is a cut.
const OVERLAP = 4 * 1024;

/**
 * Up to `count` stretches that share the text, to be read side by side, each
 * starting at a likely cut and reaching a little into the next. The first is
 * `firstShare` of the others' length.
 */
export function guessStretches(
  text: string,
  count: number,
  overlap = OVERLAP,
  firstShare = 1,
): GuessedStretch[] {
  const starts = [0];
  const shares = firstShare + count - 1;
  for (let part = 1; part < count; part += 1) {
    likelyCut.lastIndex = Math.max(
      starts[starts.length - 1] + 1,
      Math.floor((text.length * (firstShare + part - 1)) / shares),
    );
    const found = likelyCut.exec(text);
    if (!found) break;
    starts.push(found.index);
  }
  return stretchesFrom(text, starts, overlap);
}

/** The stretches that start at `starts`, in order, each reaching `overlap` into the next. */
export function stretchesFrom(
  text: string,
  starts: readonly number[],
  overlap = OVERLAP,
): GuessedStretch[] {
  return starts.map((from, index) => {
    const next = starts[index + 1];
    const to = next === undefined ? text.length : stretchEnd(text, next, overlap);
    return { from, text: text.slice(from, to), last: to === text.length };
  });
}
