import type { Root as HastRoot } from "hast";
import { Fragment, createElement, type ReactElement, type ReactNode } from "react";
import { DocumentLink } from "../DocumentLink";
import { pieceToElements } from "./finishPiece";
import type { RenderedPart } from "./renderPieces";

/** One rendered piece as the page shows it. */
export interface ShownPiece {
  /** The piece's elements; none for a piece that holds only definitions. */
  element: ReactElement | null;
  /** Characters of source text behind it, to size the work of one frame. */
  sourceLength: number;
}

// The same component mapping the whole-text renderer is given.
const components = { a: DocumentLink };

function toElement(tree: HastRoot): ReactElement {
  return pieceToElements(tree, components);
}

/** React elements for a part that the renderer produced. */
export function shownPart(part: RenderedPart): ShownPiece {
  if (part.kind === "footnotes") {
    return { element: toElement({ type: "root", children: [part.section] }), sourceLength: 0 };
  }
  const empty = part.tree.children.length === 0;
  return { element: empty ? null : toElement(part.tree), sourceLength: part.sourceLength };
}

/**
 * The pieces and the footnote section side by side, separated by line ends
 * as the whole-text renderer separates top-level blocks.
 */
export function joinShownPieces(
  pieces: readonly ShownPiece[],
  footnotes?: ShownPiece,
): ReactNode[] {
  const joined: ReactNode[] = [];
  pieces.forEach((piece, index) => {
    if (!piece.element) return;
    const separator = joined.length > 0 ? "\n" : null;
    joined.push(createElement(Fragment, { key: index }, separator, piece.element));
  });
  if (footnotes?.element) {
    joined.push(createElement(Fragment, { key: "footnotes" }, "\n", footnotes.element));
  }
  return joined;
}
