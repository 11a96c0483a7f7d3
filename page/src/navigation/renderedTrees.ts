// The renderer parses a small document anyway; what it parsed is kept for
// finding places in it, as a second parse would take as long again.

import type { Root } from "mdast";
import type { Plugin } from "unified";
import { offsetsInOriginal, withLineFeeds } from "../markdown/withLineFeeds";
import { blocksOfTree, type SourceBlock } from "./treeBlocks";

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
  return blocksOfTree(tree, offsetsInOriginal(text));
}
