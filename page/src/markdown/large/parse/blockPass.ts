import type { Root } from "mdast";
import { compiler } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { parse, postprocess, preprocess } from "micromark";
import { gfm } from "micromark-extension-gfm";
import type { Event, ParseContext } from "micromark-util-types";
import { labelsKnownTo, tellParser, type Labels } from "./knownLabels";

/**
 * The parser's block pass over a text (containers and flow, before inline
 * content is parsed): its events, and the parse context that the rest of the
 * parse goes on with.
 */
export interface BlockPass {
  parser: ParseContext;
  events: Event[];
}

export function readBlockPass(text: string): BlockPass {
  const parser = parse({ extensions: [gfm()] });
  return { parser, events: parser.document().write(preprocess()(text, undefined, true)) };
}

/**
 * Finishes the parse that a block pass began, as if the parser had been told
 * of `labels` from the start: the labels are looked up only while inline
 * content is parsed, which comes after the block pass. Also says which labels
 * the parse knew of in the end, its own definitions included. The pass is
 * used up.
 */
export function treeOfBlockPass(
  { parser, events }: BlockPass,
  labels: Labels,
): { tree: Root; known: ReturnType<typeof labelsKnownTo> } {
  tellParser(parser, labels);
  const tree = compiler({ mdastExtensions: [gfmFromMarkdown()] })(postprocess(events));
  return { tree, known: labelsKnownTo(parser) };
}
