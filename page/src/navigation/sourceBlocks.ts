import type { Nodes, Root, RootContent } from "mdast";
import { normalizeUri } from "micromark-util-sanitize-uri";
import remarkGfm from "remark-gfm";
import remarkParse from "remark-parse";
import { unified } from "unified";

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

/** Whether the source text at `offset` is among the block's shown text. */
export function isShown(block: SourceBlock, offset: number): boolean {
  for (let index = 0; index < block.shown.length; index += 2) {
    if (offset >= block.shown[index] && offset < block.shown[index + 1]) return true;
  }
  return false;
}

const parser = unified().use(remarkParse).use(remarkGfm);

// Footnote items carry their label, lower case and percent-encoded, after this.
const FOOTNOTE_ITEM_PREFIX = "user-content-fn-";

/**
 * The text's top-level blocks in order. The renderer turns each block into
 * one element in the same order, so a block's place among them finds its
 * element without marking the markup.
 */
export function sourceBlocks(text: string): SourceBlock[] {
  return blocksOfTree(parser.parse(text));
}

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

/** The block that holds `offset`, or the last one before it; none before the first block. */
export function blockAt(blocks: readonly SourceBlock[], offset: number): SourceBlock | undefined {
  let low = 0;
  let high = blocks.length - 1;
  let found: SourceBlock | undefined;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (blocks[middle].start <= offset) {
      found = blocks[middle];
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}
