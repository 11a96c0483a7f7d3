import { findMatches, lowerText } from "../logic/search";
import type { ShownDocument, ShownPart } from "./shownDocument";
import { blockAt, isShown } from "./sourceBlocks";

/** Where something of the source text shows: its block's element and, when visible, its text. */
export interface Place {
  element: Element;
  /** The shown text, when it is shown; else the block that holds it is the place. */
  range?: Range;
  /** Whether the block is a heading. */
  heading: boolean;
}

/**
 * Finds a place again each time it is called: the elements of a large
 * document come and go as it scrolls.
 */
export type PlaceFinder = (reveal?: boolean) => Place | undefined;

function partAt(parts: readonly ShownPart[], offset: number): ShownPart | undefined {
  let found: ShownPart | undefined;
  for (const part of parts) {
    if (part.offset > offset) break;
    found = part;
  }
  return found;
}

/**
 * Every shown occurrence of `query` in `element`, in the same case-blind way
 * as the search, overlapping ones included. A match may run across elements
 * (a word half in emphasis).
 */
export function shownOccurrences(element: Element, query: string): Range[] {
  const lowered = lowerText(query);
  if (lowered === "") return [];
  const walker = element.ownerDocument.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  const nodes: Text[] = [];
  const starts: number[] = [];
  let text = "";
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const value = (node as Text).data;
    // Where lower-casing changes a length, offsets in the joined text would drift.
    if (lowerText(value).length !== value.length) continue;
    nodes.push(node as Text);
    starts.push(text.length);
    text += value;
  }
  // The last node starting at or before `offset` (before it, for the end of a match).
  const position = (offset: number, end: boolean): [Text, number] => {
    let low = 0;
    let high = nodes.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (end ? starts[middle] < offset : starts[middle] <= offset) low = middle;
      else high = middle - 1;
    }
    return [nodes[low], offset - starts[low]];
  };
  return findMatches(lowerText(text), lowered).map((start) => {
    const range = element.ownerDocument.createRange();
    range.setStart(...position(start, false));
    range.setEnd(...position(start + lowered.length, true));
    return range;
  });
}

/**
 * Where the text `query` found at `offset` of the source shows: in the block
 * that holds it, the occurrence of the same text that comes as many
 * occurrences into the block. Text the view does not show (an address,
 * markup) gives the block itself.
 */
export function placeOfSource(
  document: ShownDocument,
  offset: number,
  query: string,
): PlaceFinder | undefined {
  const part = partAt(document.parts(), offset);
  if (!part) return undefined;
  const blocks = part.blocks();
  const local = offset - part.offset;
  const block = blockAt(blocks, local);
  if (!block) return undefined;
  // Matches the view does not show are not counted among those it does.
  const before = findMatches(lowerText(part.text.slice(block.start, local)), query).filter(
    (match) => isShown(block, block.start + match),
  ).length;
  const holder =
    block.element !== undefined
      ? block
      : blocks
          .slice(0, blocks.indexOf(block))
          .reverse()
          .find((earlier) => earlier.element !== undefined);
  const inside = holder === block || block.footnoteId !== undefined;
  const shown = inside && isShown(block, local);
  return (reveal = true) => {
    let element: Element | undefined;
    if (block.footnoteId) element = document.byId(block.footnoteId);
    else if (holder) element = part.shownElement(reveal)?.children[holder.element!];
    if (!element) return undefined;
    const range = shown ? shownOccurrences(element, query)[before] : undefined;
    return { element, range, heading: block.kind === "heading" };
  };
}
