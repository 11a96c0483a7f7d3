import { type Labels } from "./knownLabels";
import { findLabelCandidates, type LabelCandidates } from "./referenceLabels";
import { splitIntoGrowingPieces, type Piece } from "./splitIntoPieces";
import { withLineFeeds } from "../withLineFeeds";

// Where a document is cut into pieces, which labels each piece may use or
// define, and in which order the pieces are best parsed, decided once for the
// whole text before anything is parsed.

export interface PieceSizes {
  firstPieceSize: number;
  largestPieceSize: number;
}

// A first piece of a few screens shows quickly; later ones are large enough
// that the per-piece work stays small, small enough that showing one piece
// fits in a frame.
export const defaultPieceSizes: PieceSizes = {
  firstPieceSize: 4 * 1024,
  largestPieceSize: 24 * 1024,
};

// The parser's time grows faster than the text inside one paragraph, and a
// text without line ends cannot be cut into pieces (a line of half a megabyte
// takes half a minute, one of 50 MB would take days), so a document holding
// a longer line is not rendered: it is shown as text at once. Long blocks of
// ordinary lines (a run of definitions, a long code block) are rendered.
export const longestRenderedLine = 512 * 1024;
export const tooLongToRender = "a line of this document is too long to render";

function holdsLineLongerThan(text: string, length: number): boolean {
  if (text.length <= length) return false;
  let lineStart = 0;
  for (;;) {
    const lineEnd = text.indexOf("\n", lineStart);
    const end = lineEnd === -1 ? text.length : lineEnd;
    if (end - lineStart > length) return true;
    if (lineEnd === -1) return false;
    lineStart = lineEnd + 1;
  }
}

/**
 * The text as the plan cuts it. A text holding a line too long to render is
 * refused here, before the block pass reads it.
 */
export function textToPlan(input: string): string {
  // A leading byte-order mark stays: the parser drops one, as the whole-text
  // parse does.
  const text = withLineFeeds(input);
  if (holdsLineLongerThan(text, longestRenderedLine)) throw new Error(tooLongToRender);
  return text;
}

export type LabelKind = "links" | "footnotes";

/** A piece as planned: its text and the labels it looks as if it used or defined. */
interface PieceEntry {
  piece: Piece;
  candidates: LabelCandidates;
}

const noLabels: Labels = { links: [], footnotes: [] };

export interface PiecePlan {
  entries: PieceEntry[];
  possibleDefiners: Record<LabelKind, Map<string, number[]>>;
  /** The labels a piece is parsed as knowing of before anything is known of the others. */
  firstLabels(entry: PieceEntry): Labels;
  /** The other pieces whose definitions piece `index` most likely uses. */
  needs(index: number): number[];
  /** Every piece, in the order the renderer is likely to need it parsed. */
  parseOrder: number[];
}

// Where the pieces are cut and which labels each may use or define, the same
// wherever it is worked out. Cutting reads the whole text with the parser's
// block pass, so the first piece waits for it, unless `cuts` (those of the
// text with line feeds, see `textToPlan`) were found already.
export function planPieces(
  input: string,
  sizes: PieceSizes = defaultPieceSizes,
  cuts?: readonly number[],
): PiecePlan {
  const text = textToPlan(input);
  const pieces = splitIntoGrowingPieces(text, sizes.firstPieceSize, sizes.largestPieceSize, cuts);
  const entries: PieceEntry[] = pieces.map((piece) => ({
    piece,
    candidates: findLabelCandidates(piece.text),
  }));

  // Which pieces might define each label, in document order.
  const possibleDefiners: Record<LabelKind, Map<string, number[]>> = {
    links: new Map(),
    footnotes: new Map(),
  };
  const addDefiner = (kind: LabelKind, key: string, index: number) => {
    const list = possibleDefiners[kind].get(key);
    if (list) list.push(index);
    else possibleDefiners[kind].set(key, [index]);
  };
  entries.forEach((entry, index) => {
    for (const key of entry.candidates.linkDefinitions) addDefiner("links", key, index);
    for (const key of entry.candidates.footnoteDefinitions) addDefiner("footnotes", key, index);
  });

  // A piece is told only of labels defined in other pieces; one it
  // may define itself is left out (checked once it is parsed), which keeps a
  // long run of definitions from being parsed twice over.
  const firstLabels = (entry: PieceEntry): Labels =>
    entries.length === 1
      ? noLabels
      : {
          links: [...entry.candidates.links].filter(
            (key) => possibleDefiners.links.has(key) && !entry.candidates.linkDefinitions.has(key),
          ),
          footnotes: [...entry.candidates.footnotes].filter(
            (key) =>
              possibleDefiners.footnotes.has(key) && !entry.candidates.footnoteDefinitions.has(key),
          ),
        };
  // A label resolves to its first definition, which is nearly always in the
  // first piece that looks as if it defined it.
  const neededBy = entries.map(({ candidates }, index) => {
    const found = new Set<number>();
    for (const [kind, keys] of [
      ["links", candidates.links],
      ["footnotes", candidates.footnotes],
    ] as const) {
      for (const key of keys) {
        const first = possibleDefiners[kind].get(key)?.[0];
        if (first !== undefined && first !== index) found.add(first);
      }
    }
    return [...found];
  });
  const parseOrder: number[] = [];
  const ordered = new Set<number>();
  for (let index = 0; index < entries.length; index += 1) {
    for (const needed of [...neededBy[index], index]) {
      if (!ordered.has(needed)) {
        ordered.add(needed);
        parseOrder.push(needed);
      }
    }
  }
  return { entries, possibleDefiners, firstLabels, needs: (index) => neededBy[index], parseOrder };
}

/**
 * The pieces helper `slot` of `helpers` parses. The render worker parses the
 * first piece and the pieces it needs before any helper starts; the rest, in
 * the order they are needed, are dealt in turn. A lone helper shares them
 * with the render worker. With more, the helpers share them among
 * themselves, and the render worker only puts the finished pieces in order
 * and makes the footnote section, which keeps it up with them.
 */
export function helperShare(plan: PiecePlan, slot = 0, helpers = 1): Set<number> {
  const firstGroup = plan.needs(0).length + 1;
  const rendererDealtIn = helpers === 1 ? 1 : 0;
  const hands = helpers + rendererDealtIn;
  return new Set(
    plan.parseOrder.filter(
      (_, position) =>
        position >= firstGroup && (position - firstGroup) % hands === slot + rendererDealtIn,
    ),
  );
}

/** A piece for another thread to parse, with the labels to parse it with. */
export interface PieceToParse {
  index: number;
  piece: Piece;
  labels: Labels;
}

/** What helper `slot` of `helpers` parses, in the order the renderer needs it. */
export function helperWork(plan: PiecePlan, slot = 0, helpers = 1): PieceToParse[] {
  const share = helperShare(plan, slot, helpers);
  return plan.parseOrder
    .filter((index) => share.has(index))
    .map((index) => {
      const entry = plan.entries[index];
      return { index, piece: entry.piece, labels: plan.firstLabels(entry) };
    });
}
