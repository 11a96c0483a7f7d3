import { renderedBlocks } from "./renderedTrees";
import { sourceBlocks, type SourceBlock } from "./sourceBlocks";

// A text's blocks are parsed when a place in it is first wanted; the last
// few texts asked about are kept, as find steps through one of them.
const parsed = new Map<string, SourceBlock[]>();
const PARSED_KEPT = 8;

/** The top-level blocks of `text`, parsed here unless the renderer kept its tree. */
export function blocksOf(text: string): SourceBlock[] {
  let blocks = parsed.get(text);
  if (!blocks) {
    blocks = renderedBlocks(text) ?? sourceBlocks(text);
    parsed.set(text, blocks);
    if (parsed.size > PARSED_KEPT) parsed.delete(parsed.keys().next().value!);
  }
  return blocks;
}
