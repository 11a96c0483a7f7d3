import { parse, preprocess } from "micromark";
import { gfm } from "micromark-extension-gfm";
import type { Event, Token, TokenizeContext } from "micromark-util-types";

// Where top-level blocks end, as the parser itself sees them. The parser's
// block pass (containers and flow, before the inline content is parsed) is a
// fraction of the whole parse, and only it knows for sure whether a line
// continues a list item, a fenced code block or an HTML block; it reads the
// whole text before the first cut is known. A cut is made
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
function blockSpans(text: string) {
  const events: Event[] = parse({ extensions: [gfm()] })
    .document()
    .write(preprocess()(text, undefined, true));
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

/** The offsets of every line start where a cut is safe, in order. */
export function findCutPoints(text: string): number[] {
  const { containers, constructs } = blockSpans(text);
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
