// The renderer parses a small document anyway; what it parsed is kept for
// finding places in it, as a second parse would take as long again.

import type { Root } from "mdast";
import type { Plugin } from "unified";
import { withLineFeeds } from "../markdown/withLineFeeds";
import { blocksOfTree, type SourceBlock } from "./sourceBlocks";

// The documents shown last; one is on screen, the other may be switched back to.
const KEPT = 2;
const trees = new Map<string, Root>();

/** A remark step that changes nothing and keeps the tree of the text it was given. */
export const keepParsedTree: Plugin<[], Root> = () => (tree, file) => {
  trees.delete(String(file.value));
  trees.set(String(file.value), tree);
  if (trees.size > KEPT) trees.delete(trees.keys().next().value!);
};

/**
 * The blocks of `text` from the tree the renderer kept, if it rendered it.
 * It was given the text with LF line ends; offsets are turned back into the
 * text's own, where each CR LF was one character longer.
 */
export function renderedBlocks(text: string): SourceBlock[] | undefined {
  const tree = trees.get(withLineFeeds(text));
  if (!tree) return undefined;
  // Where each CR LF's LF stands in the LF-only text.
  const feeds: number[] = [];
  for (let at = text.indexOf("\r\n"); at >= 0; at = text.indexOf("\r\n", at + 2)) {
    feeds.push(at - feeds.length);
  }
  return blocksOfTree(tree, (offset) => {
    let low = 0;
    let high = feeds.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (feeds[middle] < offset) low = middle + 1;
      else high = middle;
    }
    return offset + low;
  });
}
