// The large-document view wraps each piece in a holder of this class (the
// stylesheet sizes them), and runs of holders in runs of the other; the
// document's own nodes are what the holders hold.
const LAYOUT_CLASSES = ["document-piece", "document-piece-run"];

/** The document's own nodes in the holders, in order, without the holders. */
export function documentNodes(blocks: Element): ChildNode[] {
  return [...blocks.childNodes].flatMap((node) =>
    node instanceof Element && LAYOUT_CLASSES.some((name) => node.classList.contains(name))
      ? documentNodes(node)
      : [node],
  );
}
