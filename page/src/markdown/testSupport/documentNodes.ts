// The large-document view wraps each piece in a holder of this class (the
// stylesheet sizes them); the document's own nodes are what the holders hold.
const PIECE_CLASS = "document-piece";

/** The document's own nodes in the holders, in order, without the holders. */
export function documentNodes(blocks: Element): ChildNode[] {
  return [...blocks.childNodes].flatMap((node) =>
    node instanceof Element && node.classList.contains(PIECE_CLASS) ? [...node.childNodes] : [node],
  );
}
