// Cuts a document into pieces that parse on their own exactly as they parse
// inside the whole text. Parsing cost grows faster than the text, so many small
// parses beat one big one, and a piece can be shown before the rest is done.
//
// A cut is made only before a line that
// - follows a blank line (which ends every paragraph, table, HTML block of the
//   kinds that end at a blank line, and rules out lazy continuation),
// - starts with a non-blank character in its first column (so it cannot
//   continue a list item, a footnote definition or an indented code block),
// - is not a list item marker (which could continue the list above it), and
// - lies outside a fenced code block and outside an HTML block that only ends
//   at its closing marker (comments, `<pre>`, `<script>` and the like).
// Inside a top-level run of link reference definitions, one to a line, a cut
// is also made before each definition: a run of definitions parses the same
// wherever it is split, and documents often end with thousands of them in one
// block. Only a plain form is recognised (no escapes, angle brackets or
// parentheses, the title closed on the same line), so that each definition of
// a run is complete on its line; any other line ends the run.
// Fences and HTML blocks inside a container end with the container, which the
// first two rules already close, so only top-level ones are tracked. An
// indented opener may sit in a list item instead, and the scanner cannot tell
// which without parsing: it keeps such a block open until its closing line, and
// when a line after a blank line would end the list item while the block is
// still open, the rest of the text gets no cut at all. Anything the scanner is
// unsure of simply yields no cut.

export interface Piece {
  /** The piece's text, line ends included. */
  text: string;
  /** Where the piece starts in the whole text (UTF-16 code units). */
  offset: number;
  /** The whole text's line number (1-based) of the piece's first line. */
  line: number;
}

export const defaultPieceSize = 32 * 1024;

const lineEnd = /\r\n|\r|\n/g;
const fenceOpening = /^ {0,3}(`{3,}|~{3,})(.*)$/;
const listMarker = /^(?:[-+*]|\d{1,9}[.)])(?:[ \t]|$)/;
const blank = /^[ \t]*$/;
const oneLineDefinition =
  /^\[(?=[^\]]*[^\s\]])(?!\^)[^[\]\\]{1,999}\]:[ \t]*[^\s<>()\\\p{Cc}]+(?:[ \t]+(?:"[^"\\]*"|'[^'\\]*'))?[ \t]*$/u;

interface HtmlBlockKind {
  start: RegExp;
  end: RegExp;
}

// HTML blocks that run on through blank lines until their end marker.
const htmlBlocksWithEndMarker: HtmlBlockKind[] = [
  {
    start: /^ {0,3}<(?:script|pre|style|textarea)(?:[ \t>]|$)/i,
    end: /<\/(?:script|pre|style|textarea)>/i,
  },
  { start: /^ {0,3}<!--/, end: /-->/ },
  { start: /^ {0,3}<\?/, end: /\?>/ },
  { start: /^ {0,3}<![A-Za-z]/, end: />/ },
  { start: /^ {0,3}<!\[CDATA\[/, end: /\]\]>/ },
];

interface Fence {
  marker: string;
  length: number;
}

function openingFence(line: string): Fence | undefined {
  const match = fenceOpening.exec(line);
  if (!match) return undefined;
  const run = match[1];
  // A backtick fence's info string may not hold a backtick.
  if (run[0] === "`" && match[2].includes("`")) return undefined;
  return { marker: run[0], length: run.length };
}

function closesFence(line: string, fence: Fence): boolean {
  const match = fenceOpening.exec(line);
  return (
    match !== null &&
    match[1][0] === fence.marker &&
    match[1].length >= fence.length &&
    blank.test(match[2])
  );
}

function startsHtmlBlockWithEndMarker(line: string): HtmlBlockKind | undefined {
  return htmlBlocksWithEndMarker.find((kind) => kind.start.test(line));
}

const SPACE = 0x20;

// The character after at most three spaces, where a fence or an HTML block
// starts: checking it first spares most lines six patterns.
function leadingCharacter(line: string): string {
  let at = 0;
  while (at < 3 && line.charCodeAt(at) === SPACE) at += 1;
  return line.charAt(at);
}

/** Offsets (and line numbers) of every line start where a cut is safe. */
export function findCutPoints(text: string): { offset: number; line: number }[] {
  const cuts: { offset: number; line: number }[] = [];
  let fence: Fence | undefined;
  let html: HtmlBlockKind | undefined;
  let openedIndented = false;
  let previousBlank = false;
  // Whether every line of the current top-level block so far is a one-line
  // definition.
  let inDefinitionRun = false;
  let lineNumber = 0;
  let start = 0;
  lineEnd.lastIndex = 0;
  while (start <= text.length) {
    const found = lineEnd.exec(text);
    const end = found ? found.index : text.length;
    const next = found ? found.index + found[0].length : text.length + 1;
    const line = text.slice(start, end);
    lineNumber += 1;

    const isBlank = blank.test(line);
    const endsListItems =
      previousBlank && !isBlank && !/^[ \t]/.test(line) && !listMarker.test(line);
    if (fence || html) {
      if (openedIndented && endsListItems) return cuts;
      if (fence && closesFence(line, fence)) fence = undefined;
      else if (html && html.end.test(line)) html = undefined;
    } else {
      const mayContinueRun: boolean = inDefinitionRun && !isBlank;
      inDefinitionRun =
        (endsListItems || lineNumber === 1 || mayContinueRun) &&
        line.charAt(0) === "[" &&
        oneLineDefinition.test(line);
      if (endsListItems || (mayContinueRun && inDefinitionRun)) {
        cuts.push({ offset: start, line: lineNumber });
      }
      const leading = leadingCharacter(line);
      fence = leading === "`" || leading === "~" ? openingFence(line) : undefined;
      html = !fence && leading === "<" ? startsHtmlBlockWithEndMarker(line) : undefined;
      // The end marker may sit on the opening line itself.
      if (html && html.end.test(line.replace(html.start, ""))) html = undefined;
      openedIndented = line.startsWith(" ");
    }
    previousBlank = isBlank;
    if (!found) break;
    start = next;
  }
  return cuts;
}

/** Splits `text` at safe cut points into pieces of roughly `pieceSize` characters. */
export function splitIntoPieces(text: string, pieceSize = defaultPieceSize): Piece[] {
  return splitWithSizes(text, () => pieceSize);
}

/**
 * Splits like `splitIntoPieces`, but the pieces start at `firstSize` and
 * double up to `largestSize`: the first screen is parsed sooner, while later
 * pieces stay large enough to keep the per-piece overhead small.
 */
export function splitIntoGrowingPieces(
  text: string,
  firstSize: number,
  largestSize: number,
): Piece[] {
  return splitWithSizes(text, (index) => Math.min(largestSize, firstSize * 2 ** index));
}

function splitWithSizes(text: string, sizeOfPiece: (index: number) => number): Piece[] {
  const pieces: Piece[] = [];
  let offset = 0;
  let line = 1;
  for (const cut of findCutPoints(text)) {
    if (cut.offset - offset >= sizeOfPiece(pieces.length)) {
      pieces.push({ text: text.slice(offset, cut.offset), offset, line });
      offset = cut.offset;
      line = cut.line;
    }
  }
  pieces.push({ text: text.slice(offset), offset, line });
  return pieces;
}
