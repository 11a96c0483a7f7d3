import type { Definition, FootnoteDefinition, Nodes, RootContent } from "mdast";
import { finishPiece } from "./finishPiece";
import { countLines, type RenderedPart } from "./pieceHtml";
import { fillPlaceholders, finishApart, type FinishedApart } from "./finishedElsewhere";
import { type Labels } from "./knownLabels";
import { parsePiece } from "./parsePiece";
import { createConverterOver, emptySharedState } from "./piecesToHast";
import { findLabelCandidates, type LabelCandidates } from "./referenceLabels";
import { splitIntoGrowingPieces, type Piece } from "./splitIntoPieces";
import { withLineFeeds } from "../withLineFeeds";

// Renders a document piece after piece, in document order, so that the first
// screen can be shown long before the last piece is parsed. Unlike parsing
// every piece first, a piece is converted as soon as the pieces holding the
// definitions it uses are parsed: those are found through the label scan and
// parsed out of turn, so a reference to a definition at the end of the text
// costs one extra piece, not the whole text.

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

type LabelKind = "links" | "footnotes";

export interface PieceDefinitions {
  links: Map<string, Definition>;
  footnotes: Map<string, FootnoteDefinition>;
}

interface PieceEntry {
  piece: Piece;
  candidates: LabelCandidates;
  labels?: Labels;
  children?: RootContent[];
  definitions?: PieceDefinitions;
  finished?: FinishedApart;
}

const noLabels: Labels = { links: [], footnotes: [] };

// First definition of each label in document order, the converter's rule.
function definitionsIn(children: RootContent[]): PieceDefinitions {
  const found: PieceDefinitions = { links: new Map(), footnotes: new Map() };
  const stack: Nodes[] = [...children].reverse();
  while (stack.length > 0) {
    const node = stack.pop()!;
    if (node.type === "definition") {
      const key = node.identifier.toUpperCase();
      if (!found.links.has(key)) found.links.set(key, node);
    } else if (node.type === "footnoteDefinition") {
      const key = node.identifier.toUpperCase();
      if (!found.footnotes.has(key)) found.footnotes.set(key, node);
    }
    if ("children" in node) {
      for (let index = node.children.length - 1; index >= 0; index -= 1) {
        stack.push(node.children[index] as Nodes);
      }
    }
  }
  return found;
}

// Positions are only needed while parsing; without them a tree is half the
// size to copy between threads.
export function withoutPositions<T extends { position?: unknown; children?: unknown[] }>(
  node: T,
): T {
  const stack: { position?: unknown; children?: unknown[] }[] = [node];
  while (stack.length > 0) {
    const current = stack.pop()!;
    delete current.position;
    if (current.children)
      for (const child of current.children as (typeof current)[]) stack.push(child);
  }
  return node;
}

function sameLabels(a: Labels, b: Labels): boolean {
  const same = (x: readonly string[], y: readonly string[]) =>
    x.length === y.length && x.every((key, index) => key === y[index]);
  return same(a.links, b.links) && same(a.footnotes, b.footnotes);
}

/** A piece that another thread parsed with its first labels and finished apart. */
export interface ParsedElsewhere {
  labels: Labels;
  definitions: PieceDefinitions;
  finished: FinishedApart;
}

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

// The labels whose definitions a piece's references resolve against.
const referencedLabels = (labels: Labels, definitions: PieceDefinitions) => [
  ...labels.links,
  ...definitions.links.keys(),
];

/**
 * Parses and finishes a helper's pieces as the renderer would parse them
 * first, for the renderer to take over; `marker` is the placeholders' (see
 * `placeholderMarker`).
 */
export function* parseForRenderer(
  work: readonly PieceToParse[],
  marker: string,
): Generator<ParsedElsewhere & { index: number }, void, undefined> {
  for (const { index, piece, labels } of work) {
    const children = parsePiece(piece, labels).map(withoutPositions);
    const definitions = definitionsIn(children);
    const finished = finishApart(children, referencedLabels(labels, definitions), marker);
    yield { index, labels, definitions, finished };
  }
}

/**
 * The finished HTML of `input`, one piece at a time in document order, then
 * the footnote section when a footnote is referenced. Showing the pieces'
 * trees separated by line ends, then the section, gives exactly what the
 * whole-text pipeline gives. Stopping the iteration early abandons the work.
 */
export function* renderPieces(
  input: string,
  sizes: PieceSizes = defaultPieceSizes,
): Generator<RenderedPart, void, undefined> {
  yield* renderPlannedPieces(planPieces(input, sizes));
}

/**
 * `renderPieces` for a text already planned. `parsedElsewhere` may hand over
 * pieces that another thread has parsed (see `parseForRenderer`); the rest
 * are parsed here.
 */
export function* renderPlannedPieces(
  plan: PiecePlan,
  parsedElsewhere: (index: number) => ParsedElsewhere | undefined = () => undefined,
): Generator<RenderedPart, void, undefined> {
  const { entries, possibleDefiners, firstLabels } = plan;

  const parse = (entry: PieceEntry, labels: Labels) => {
    entry.labels = labels;
    entry.finished = undefined;
    entry.children = parsePiece(entry.piece, labels);
    // Whether a line is a definition does not depend on which labels are
    // defined elsewhere, so the definitions of a first parse stand even when
    // the piece is parsed again.
    entry.definitions = definitionsIn(entry.children);
  };
  const parsed = (index: number): PieceEntry => {
    const entry = entries[index];
    if (entry.children || entry.definitions) return entry;
    const ready = parsedElsewhere(index);
    if (ready) {
      entry.labels = ready.labels;
      entry.definitions = ready.definitions;
      entry.finished = ready.finished;
    } else {
      parse(entry, firstLabels(entry));
    }
    return entry;
  };

  const definer: Record<LabelKind, Map<string, number>> = {
    links: new Map(),
    footnotes: new Map(),
  };
  const definingPiece = (kind: LabelKind, key: string): number => {
    const known = definer[kind].get(key);
    if (known !== undefined) return known;
    const found =
      possibleDefiners[kind].get(key)?.find((index) => parsed(index).definitions![kind].has(key)) ??
      -1;
    definer[kind].set(key, found);
    return found;
  };

  // A bracketed text followed by a colon is not always a definition: a piece
  // is parsed again when the labels it was told of, or left to define itself,
  // turn out otherwise.
  const finalize = (index: number): PieceEntry => {
    const entry = parsed(index);
    const own = entry.definitions!;
    const exact: Labels = {
      links: [...entry.candidates.links].filter(
        (key) =>
          !own.links.has(key) &&
          possibleDefiners.links.has(key) &&
          definingPiece("links", key) >= 0,
      ),
      footnotes: [...entry.candidates.footnotes].filter(
        (key) =>
          !own.footnotes.has(key) &&
          possibleDefiners.footnotes.has(key) &&
          definingPiece("footnotes", key) >= 0,
      ),
    };
    if (!sameLabels(entry.labels!, exact)) parse(entry, exact);
    return entry;
  };

  const shared = emptySharedState();
  const converter = createConverterOver(shared);
  for (let index = 0; index < entries.length; index += 1) {
    const entry = finalize(index);
    // The piece's references resolve against the first definition of their
    // label in the whole text, which may sit in an earlier piece even when
    // the piece defines the label too.
    const labels = referencedLabels(entry.labels!, entry.definitions!);
    for (const key of labels) {
      if (!shared.definitionById.has(key)) {
        const definer = definingPiece("links", key);
        const source = definer >= 0 ? entries[definer] : entry;
        shared.definitionById.set(key, source.definitions!.links.get(key)!);
      }
    }
    const sourceLines = countLines(entry.piece.text);
    const html = entry.finished && fillPlaceholders(entry.finished, labels, shared);
    entry.finished = undefined;
    if (html !== undefined) {
      yield { kind: "piece", index, html, sourceLines };
      continue;
    }
    if (!entry.children) parse(entry, entry.labels!);
    const tree = finishPiece(converter.convert(entry.children!));
    // The parsed tree is not needed again; only its definitions are.
    entry.children = undefined;
    yield { kind: "piece", index, tree: withoutPositions(tree), sourceLines };
  }

  // The section shows footnote definitions from anywhere in the text, with
  // their own links, so it waits until every piece is in.
  for (const entry of entries) {
    for (const [key, definition] of entry.definitions!.links) {
      if (!shared.definitionById.has(key)) shared.definitionById.set(key, definition);
    }
    for (const [key, definition] of entry.definitions!.footnotes) {
      if (!shared.footnoteById.has(key)) shared.footnoteById.set(key, definition);
    }
  }
  const section = converter.footnoteSection();
  if (section) {
    finishPiece({ type: "root", children: [section] });
    yield { kind: "footnotes", section: withoutPositions(section) };
  }
}
