import type { RootContent } from "mdast";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { gfm } from "micromark-extension-gfm";
import { knownLabels, type Labels } from "./knownLabels";

/**
 * Parses one piece as it parses inside the whole text: whether `[label]` is a
 * reference depends on a definition anywhere in the text, so the parser is
 * told of the labels that other pieces define.
 */
export function parsePiece(piece: { text: string }, labels: Labels): RootContent[] {
  return fromMarkdown(piece.text, {
    extensions: [gfm(), knownLabels(labels)],
    mdastExtensions: [gfmFromMarkdown()],
  }).children;
}
