import type { RootContent } from "mdast";
import { treeOfBlockPass, type BlockPass } from "./blockPass";
import type { Labels } from "./knownLabels";

const BYTE_ORDER_MARK = 0xfeff;

/** A piece of a text whose block pass was read whole. */
export interface PieceInRead {
  /** Where the piece starts in the text read. */
  offset: number;
  length: number;
  /** The labels its references may use. */
  uses: { links: Iterable<string>; footnotes: Iterable<string> };
}

type OwnDefinitions = {
  links: ReadonlyMap<string, unknown>;
  footnotes: ReadonlyMap<string, unknown>;
};

/** A piece's share of the parse of the text it was read in. */
export interface ParsedInRead {
  children: RootContent[];
  /**
   * What to take from the tree's offsets for the offsets that parsing the
   * piece alone gives.
   */
  offset: number;
  /**
   * The labels defined outside the piece that it was parsed as knowing of,
   * given its own definitions: a piece parsed within a longer text knew of
   * every label that text's parse knew of.
   */
  labels(own: OwnDefinitions): Labels;
}

/**
 * Finishes the parse of `text` that its block pass `pass` began, told of
 * `labels`, and splits the tree's top-level blocks among `pieces`, which
 * start at cuts of that pass, in order. Each piece's blocks are those it
 * would parse into alone, so the text is not read a second time.
 */
export function piecesOfRead(
  text: string,
  pass: BlockPass,
  labels: Labels,
  pieces: readonly PieceInRead[],
): ParsedInRead[] {
  if (pieces.length === 0) return [];
  const { tree, known } = treeOfBlockPass(pass, labels);
  const { children } = tree;
  // The parser's offsets start after a leading byte-order mark, as they do
  // for the first piece parsed alone.
  const shift = text.charCodeAt(0) === BYTE_ORDER_MARK ? 1 : 0;
  let next = 0;
  return pieces.map(({ offset, length, uses }) => {
    const own: RootContent[] = [];
    for (; next < children.length; next += 1) {
      if (children[next].position!.start.offset! + shift >= offset + length) break;
      own.push(children[next]);
    }
    return {
      children: own,
      offset: offset === 0 ? 0 : offset - shift,
      labels: (defined: OwnDefinitions) => ({
        links: [...uses.links].filter((key) => !defined.links.has(key) && known.links.has(key)),
        footnotes: [...uses.footnotes].filter(
          (key) => !defined.footnotes.has(key) && known.footnotes.has(key),
        ),
      }),
    };
  });
}
