import remarkGfm from "remark-gfm";
import remarkParse from "remark-parse";
import { unified } from "unified";
import { blocksOfTree, type SourceBlock } from "./treeBlocks";

export type { SourceBlock } from "./treeBlocks";

/** Whether the source text at `offset` is among the block's shown text. */
export function isShown(block: SourceBlock, offset: number): boolean {
  for (let index = 0; index < block.shown.length; index += 2) {
    if (offset >= block.shown[index] && offset < block.shown[index + 1]) return true;
  }
  return false;
}

const parser = unified().use(remarkParse).use(remarkGfm);

/**
 * The text's top-level blocks in order. The renderer turns each block into
 * one element in the same order, so a block's place among them finds its
 * element without marking the markup.
 */
export function sourceBlocks(text: string): SourceBlock[] {
  return blocksOfTree(parser.parse(text));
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
