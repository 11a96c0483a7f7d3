import type { RootContent } from "mdast";
import { blocksOfTree, type SourceBlock } from "../../../navigation/treeBlocks";
import { countLines } from "../lines";
import { parsePiece, type Labels } from "../parse";
import {
  defaultPieceSizes,
  parsePiecesOfRead,
  PiecePlan,
  textToPlan,
  type LabelKind,
  type PieceSizes,
} from "../plan";
import {
  definitionsIn,
  labelsOf,
  referencedLabels,
  withoutPositions,
  type LabelsKnown,
  type PieceDefinitions,
} from "./definitions";
import {
  finishApart,
  fillPlaceholders,
  placeholderMarker,
  type ParsedElsewhere,
} from "./finishedElsewhere";
import { finishPiece } from "./finishPiece";
import { footnotesToHtml, pieceTreeHtml, type HtmlPart } from "./pieceHtml";
import { createConverterOver, emptySharedState } from "./piecesToHast";

// Renders a document piece after piece, in document order, so that the first
// screen can be shown long before the last piece is parsed. Unlike parsing
// every piece first, a piece is converted as soon as the pieces holding the
// definitions it uses are parsed: those are found through the label scan and
// parsed out of turn, so a reference to a definition at the end of the text
// costs one extra piece, not the whole text.

/** A piece parsed here: its tree until it is converted, then only what other pieces need of it. */
interface ParsedHere {
  labels: Labels;
  definitions: PieceDefinitions;
  children?: RootContent[];
  /** What to take from the tree's offsets for offsets into the piece. */
  offset?: number;
}

function sameLabels(a: Labels, b: Labels): boolean {
  const same = (x: readonly string[], y: readonly string[]) =>
    x.length === y.length && x.every((key, index) => key === y[index]);
  return same(a.links, b.links) && same(a.footnotes, b.footnotes);
}

/**
 * The finished HTML of `input`, one piece at a time in document order, then
 * the footnote section when a footnote is referenced. Showing the pieces
 * separated by line ends, then the section, gives exactly what the
 * whole-text pipeline gives. Stopping the iteration early abandons the work.
 */
export function* renderPieces(
  input: string,
  sizes: PieceSizes = defaultPieceSizes,
): Generator<HtmlPart, void, undefined> {
  yield* renderPlannedPieces(new PiecePlan(textToPlan(input), sizes));
}

/**
 * `renderPieces` for a text already planned. `parsedElsewhere` may hand over
 * pieces that another thread has parsed and finished apart (see
 * `finishApart`) as this renderer would parse them first; the rest are parsed
 * here.
 */
export function* renderPlannedPieces(
  plan: PiecePlan,
  parsedElsewhere: (index: number) => ParsedElsewhere | undefined = () => undefined,
): Generator<HtmlPart, void, undefined> {
  const { entries } = plan;
  // Grows with the plan.
  const state: (ParsedHere | ParsedElsewhere | undefined)[] = [];
  // The piece being finished now; those after it are parsed early only for
  // the definitions they hold.
  let turn = 0;
  let marker: string | undefined;

  // A piece parsed before its turn is converted apart at once, as a helper
  // would: when definitions sit late in the text most pieces are parsed
  // early, and a piece's tree takes many times the memory of its HTML.
  const keep = (
    index: number,
    children: RootContent[],
    labelsKnown: LabelsKnown,
    offset?: number,
  ): ParsedHere | ParsedElsewhere => {
    if (index > turn) {
      marker ??= placeholderMarker(plan.text);
      return finishApart(children, labelsKnown, marker, offset);
    }
    // Whether a line is a definition does not depend on which labels are
    // defined elsewhere, so the definitions of a first parse stand even when
    // the piece is parsed again.
    const definitions = definitionsIn(children);
    return { labels: labelsOf(labelsKnown, definitions), definitions, children, offset };
  };
  const parse = (index: number, labels: Labels) =>
    (state[index] = keep(index, parsePiece(entries[index].piece, labels), labels));
  // A piece the plan found in a read it still keeps is parsed from that
  // read, with the read's other pieces, rather than read again.
  const parseRead = (index: number): ParsedHere | ParsedElsewhere | undefined => {
    const read = plan.takeRead(index);
    if (!read) return undefined;
    const pieces = read.pieces.map((piece) => entries[piece]);
    const parsedInRead = parsePiecesOfRead(read, read.from, pieces, plan.defined);
    for (const [n, { children, offset, labels }] of parsedInRead.entries()) {
      state[read.pieces[n]] ??= keep(read.pieces[n], children, labels, offset);
    }
    return state[index];
  };
  const parsed = (index: number): ParsedHere | ParsedElsewhere =>
    (state[index] ??= parsedElsewhere(index) ?? parseRead(index)) ??
    parse(index, plan.firstLabels(entries[index]));

  const definer: Record<LabelKind, Map<string, number>> = {
    links: new Map(),
    footnotes: new Map(),
  };
  const definingPiece = (kind: LabelKind, key: string): number => {
    const known = definer[kind].get(key);
    if (known !== undefined) return known;
    let found = -1;
    for (const index of plan.definers(kind, key)) {
      if (parsed(index).definitions[kind].has(key)) {
        found = index;
        break;
      }
    }
    definer[kind].set(key, found);
    return found;
  };

  // A bracketed text followed by a colon is not always a definition: a piece
  // is parsed again when the labels it was told of, or left to define itself,
  // turn out otherwise.
  const finalize = (index: number): ParsedHere | ParsedElsewhere => {
    const piece = parsed(index);
    const { candidates } = entries[index];
    const own = piece.definitions;
    const exact: Labels = {
      links: [...candidates.links].filter(
        (key) =>
          !own.links.has(key) &&
          plan.mayBeDefined("links", key) &&
          definingPiece("links", key) >= 0,
      ),
      footnotes: [...candidates.footnotes].filter(
        (key) =>
          !own.footnotes.has(key) &&
          plan.mayBeDefined("footnotes", key) &&
          definingPiece("footnotes", key) >= 0,
      ),
    };
    return sameLabels(piece.labels, exact) ? piece : parse(index, exact);
  };

  const shared = emptySharedState();
  const converter = createConverterOver(shared);
  for (let index = 0; plan.hasPiece(index); index += 1) {
    turn = index;
    const piece = finalize(index);
    // The piece's references resolve against the first definition of their
    // label in the whole text, which may sit in an earlier piece even when
    // the piece defines the label too.
    for (const key of referencedLabels(piece.labels, piece.definitions)) {
      if (!shared.definitionById.has(key)) {
        const definer = definingPiece("links", key);
        const source = definer >= 0 ? state[definer]! : piece;
        shared.definitionById.set(key, source.definitions.links.get(key)!);
      }
    }
    const sourceLines = countLines(entries[index].piece.text);
    let html: string | undefined;
    let blocks: SourceBlock[] | undefined;
    if ("html" in piece) [html, blocks] = [fillPlaceholders(piece, shared), piece.blocks];
    if (html === undefined) {
      // Parsed in its turn, it keeps its tree.
      const here =
        "children" in piece && piece.children ? piece : (parse(index, piece.labels) as ParsedHere);
      const children = here.children!;
      const offset = here.offset ?? 0;
      blocks = blocksOfTree({ type: "root", children }, (at) => at - offset);
      html = pieceTreeHtml(finishPiece(converter.convert(children)));
    }
    // Only the piece's definitions are needed again; one converted apart
    // has already dropped their positions.
    const definitions = "html" in piece ? piece.definitions : withoutPositions(piece.definitions);
    state[index] = { labels: piece.labels, definitions };
    yield { kind: "piece", index, html, sourceLines, blocks };
  }

  // The section shows footnote definitions from anywhere in the text, with
  // their own links, so it waits until every piece is in.
  for (const piece of state) {
    for (const [key, definition] of piece!.definitions.links) {
      if (!shared.definitionById.has(key)) shared.definitionById.set(key, definition);
    }
    for (const [key, definition] of piece!.definitions.footnotes) {
      if (!shared.footnoteById.has(key)) shared.footnoteById.set(key, definition);
    }
  }
  const section = converter.footnoteSection();
  if (section) {
    finishPiece({ type: "root", children: [section] });
    yield footnotesToHtml(section);
  }
}
