// Where the reader is in a large document, told by the source block at the
// top of the view rather than by pixels: its pieces are laid out anew, with
// estimated heights, each time it is shown again.

import { bringIntoView } from "./bringIntoView";
import { placeOfSource } from "./locate";
import { piecesDocumentIn } from "./shownDocumentIn";

export interface SourcePlace {
  /** The block at the top: where it starts in the text. */
  offset: number;
  /** How far the view's top lies below the block's top. */
  into: number;
}

function shownPieces(content: HTMLElement, text: string) {
  const blocks = content.querySelector(".markdown-body > .document-blocks");
  return blocks && text !== "" ? piecesDocumentIn(blocks, text) : undefined;
}

/** The place at the top of a large document's view; none for a small one. */
export function sourcePlaceAtTop(content: HTMLElement, text: string): SourcePlace | undefined {
  const document = shownPieces(content, text);
  if (!document) return undefined;
  const viewTop = content.getBoundingClientRect().top;
  for (const part of document.parts()) {
    const holder = part.shownElement(false);
    if (!holder || holder.getBoundingClientRect().bottom <= viewTop) continue;
    const children = [...holder.children];
    const index = children.findIndex((child) => child.getBoundingClientRect().bottom > viewTop);
    const block = part.blocks().find((candidate) => candidate.element === index);
    if (!block) return undefined;
    const into = viewTop - children[index].getBoundingClientRect().top;
    return { offset: part.offset + block.start, into };
  }
  return undefined;
}

/** Brings a large document back to a place taken by `sourcePlaceAtTop`. */
export function returnToSourcePlace(
  content: HTMLElement,
  text: string,
  place: SourcePlace,
): boolean {
  const document = shownPieces(content, text);
  const found = document && placeOfSource(document, place.offset, "");
  return (
    !!found &&
    bringIntoView(content, () => found()?.element.getBoundingClientRect().top, -place.into, {
      instant: true,
    })
  );
}
