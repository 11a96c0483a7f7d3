import type { Element } from "hast";
import type { Definition, FootnoteReference, RootContent } from "mdast";
import { defaultHandlers, type State } from "mdast-util-to-hast";
import { normalizeUri } from "micromark-util-sanitize-uri";
import { defaultUrlTransform } from "react-markdown";
import { blocksOfTree, type SourceBlock } from "../../../navigation/treeBlocks";
import type { Labels } from "../parse";
import {
  definitionsIn,
  labelsOf,
  referencedLabels,
  withoutPositions,
  type LabelsKnown,
  type PieceDefinitions,
} from "./definitions";
import { finishPiece } from "./finishPiece";
import { pieceTreeHtml, toHtml } from "./pieceHtml";
import { createConverterOver, emptySharedState, type SharedState } from "./piecesToHast";

// Converting and writing out a piece costs about as much as parsing it, so the
// workers that parse pieces also finish them, and the worker that puts the
// pieces in document order only fills in what depends on the rest of the
// text: the address (and an image's title) of each reference, which comes from
// the first definition of its label anywhere, and each footnote's number,
// which comes from the order of first references across all pieces. Those are
// written as placeholders, built on a marker that the text does not hold.

/** A piece parsed, converted and written out apart from the others. */
export interface ParsedElsewhere {
  /** The labels defined elsewhere that it was parsed as knowing of. */
  labels: Labels;
  definitions: PieceDefinitions;
  /** The piece's HTML, placeholders included. */
  html: string;
  /** The piece's top-level blocks, at offsets into its text. */
  blocks?: SourceBlock[];
  /** The label of each footnote reference, in the order they were converted. */
  footnotes: string[];
  /** What the placeholders are built on. */
  marker: string;
}

/** A marker for placeholders that `text` does not contain. */
export function placeholderMarker(text: string): string {
  for (;;) {
    const bytes = crypto.getRandomValues(new Uint8Array(8));
    const marker = `qv${Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("")}`;
    if (!text.includes(marker)) return marker;
  }
}

/**
 * Converts and writes out one piece parsed as knowing of `labels`, which may
 * follow from its own definitions; its tree's offsets start `offset` before
 * the piece. Each reference's placeholder is numbered by its label's place
 * among the labels its references may use (see `referencedLabels`).
 */
export function finishApart(
  children: RootContent[],
  labelsKnown: LabelsKnown,
  marker: string,
  offset = 0,
): ParsedElsewhere {
  const definitions = definitionsIn(children);
  const labels = labelsOf(labelsKnown, definitions);
  const shared = emptySharedState();
  shared.definitionById = new Map<string, Definition>(
    referencedLabels(labels, definitions).map((label, number) => [
      label,
      {
        type: "definition",
        identifier: label,
        label,
        url: `${marker}R${number}`,
        title: `${marker}T${number}`,
      },
    ]),
  );
  const footnotes: string[] = [];
  const footnoteReference = (state: State, node: FootnoteReference) => {
    const number = footnotes.push(String(node.identifier).toUpperCase()) - 1;
    const sup = defaultHandlers.footnoteReference(state, node);
    const link = sup.children[0] as Element;
    link.children = [{ type: "text", value: `${marker}F${number}` }];
    return sup;
  };
  const blocks = blocksOfTree({ type: "root", children }, (at) => at - offset);
  const tree = createConverterOver(shared, { footnoteReference }).convert(children);
  const html = pieceTreeHtml(finishPiece(tree));
  return { labels, definitions: withoutPositions(definitions), html, blocks, footnotes, marker };
}

// One attribute as the HTML writer writes it, leading space included; nothing
// when it has no value.
function attribute(name: string, value: string | null | undefined): string {
  const html = toHtml({
    type: "element",
    tagName: "i",
    properties: { [name]: value },
    children: [],
  });
  return html.slice("<i".length, -"></i>".length);
}

/**
 * The finished HTML of a piece converted apart, its placeholders filled
 * from the document's definitions and footnote numbering so far, which it
 * then extends as converting it in place would have.
 * Undefined, with nothing changed, when a label it uses has no definition:
 * the piece must then be converted in place.
 */
export function fillPlaceholders(piece: ParsedElsewhere, shared: SharedState): string | undefined {
  const { marker } = piece;
  const definitions = referencedLabels(piece.labels, piece.definitions).map((label) =>
    shared.definitionById.get(label),
  );
  if (definitions.some((definition) => definition === undefined)) return undefined;
  const numbers = piece.footnotes.map((label) => countFootnoteReference(shared, label));
  const placeholder = new RegExp(` (href|src|title)="${marker}[RT](\\d+)"|${marker}F(\\d+)`, "g");
  return piece.html.replace(placeholder, (_, name?: string, reference?: string, note?: string) => {
    if (name === undefined) return String(numbers[Number(note)]);
    const definition = definitions[Number(reference)]!;
    return name === "title"
      ? attribute(name, definition.title)
      : attribute(name, defaultUrlTransform(normalizeUri(definition.url || "")));
  });
}

// The converter numbers a footnote by its first reference in the document
// and counts the references to each, for the section's links back.
function countFootnoteReference(shared: SharedState, label: string): number {
  const count = shared.footnoteCounts.get(label);
  if (count === undefined) shared.footnoteOrder.push(label);
  shared.footnoteCounts.set(label, (count ?? 0) + 1);
  return placeInOrder(shared.footnoteOrder, label) + 1;
}

// Where each label stands in a footnote order, read as the order grows: the
// converter adds to the same list for pieces converted here, so a map kept
// beside it is caught up rather than filled by hand, and a document of many
// footnotes is not searched through once per reference.
const placesOf = new WeakMap<string[], { read: number; places: Map<string, number> }>();

function placeInOrder(order: string[], label: string): number {
  let known = placesOf.get(order);
  if (known === undefined) {
    known = { read: 0, places: new Map() };
    placesOf.set(order, known);
  }
  for (; known.read < order.length; known.read += 1) {
    const next = order[known.read];
    if (!known.places.has(next)) known.places.set(next, known.read);
  }
  return known.places.get(label) ?? -1;
}
