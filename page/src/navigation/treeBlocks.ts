import type { Nodes, Root, RootContent } from "mdast";
import { normalizeUri } from "micromark-util-sanitize-uri";

// What a parsed text's top-level blocks are, apart from the parser itself, so
// that the render worker, which has the tree of each piece anyway, can tell
// the page without the page parsing the piece again.

/** One top-level block of a text, and what stands for it among the rendered elements. */
export interface SourceBlock {
  /** Offsets in the text: where the block starts and ends. */
  start: number;
  end: number;
  kind: RootContent["type"];
  /**
   * Index of the block's element among the rendered elements at the top
   * level; none for blocks that render as no element (definitions, footnote
   * definitions, HTML shown as text).
   */
  element?: number;
  /** For a footnote definition: the id of the list item that shows it. */
  footnoteId?: string;
  /** Where the block's shown text lies: start and end offsets, one pair after another. */
  shown: number[];
}

// Text the view shows; addresses, markup and HTML it does not.
function collectShown(node: Nodes, shown: number[]) {
  if (node.type === "text" || node.type === "inlineCode" || node.type === "code") {
    if (node.position) shown.push(node.position.start.offset ?? 0, node.position.end.offset ?? 0);
    return;
  }
  if ("children" in node) for (const child of node.children) collectShown(child, shown);
}

// Footnote items carry their label, lower case and percent-encoded, after this.
const FOOTNOTE_ITEM_PREFIX = "user-content-fn-";

/**
 * The top-level blocks of a parsed text; `toText` turns the tree's offsets
 * into those of the text the blocks are wanted for.
 */
export function blocksOfTree(
  tree: Root,
  toText: (offset: number) => number = (offset) => offset,
): SourceBlock[] {
  let element = 0;
  return tree.children.map((node) => {
    const block: SourceBlock = {
      start: toText(node.position?.start.offset ?? 0),
      end: toText(node.position?.end.offset ?? 0),
      kind: node.type,
      shown: [],
    };
    collectShown(node, block.shown);
    block.shown = block.shown.map(toText);
    if (node.type === "footnoteDefinition") {
      block.footnoteId = FOOTNOTE_ITEM_PREFIX + normalizeUri(node.identifier.toLowerCase());
    } else if (node.type !== "definition" && node.type !== "html") {
      block.element = element++;
    }
    return block;
  });
}
