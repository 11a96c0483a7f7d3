// Where a large document's HTML goes. Each piece sits in a holder of its own,
// so that the web view can skip laying out a whole piece while it is off
// screen; holders are layout only and hold the document's elements as the
// whole-text renderer gives them.

const PIECE_CLASS = "document-piece";

/** The HTML of a holder for `html`, expected to take about `lines` lines. */
export function pieceHolder(html: string, lines: number): string {
  return `<div class="${PIECE_CLASS}" style="--piece-lines:${lines}">${html}</div>`;
}

/** Adds holders to the end of the document. */
export function appendPieces(blocks: Element, html: string) {
  blocks.insertAdjacentHTML("beforeend", html);
}

/** Adds notes to the list of the footnote section, which the last holder shows. */
export function appendFootnotes(blocks: Element, html: string) {
  blocks.lastElementChild
    ?.querySelector(":scope > section > ol")
    ?.insertAdjacentHTML("beforeend", html);
}

/** The document's own nodes, in order, without the holders. */
export function documentNodes(blocks: Element): ChildNode[] {
  return [...blocks.childNodes].flatMap((node) =>
    node instanceof Element && node.classList.contains(PIECE_CLASS) ? [...node.childNodes] : [node],
  );
}
