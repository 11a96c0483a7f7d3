import type { Nodes, Root, RootContent } from "mdast";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { gfm } from "micromark-extension-gfm";
import { knownLabels } from "./knownLabels";
import { findLabelCandidates, type LabelCandidates } from "./referenceLabels";
import { defaultPieceSize, splitIntoPieces, type Piece } from "./splitIntoPieces";

// The parser decides whether `[label]` is a reference by asking whether the
// label is defined anywhere in the text, so a piece parsed alone has to learn
// of definitions made in other pieces: the labels are handed to the parser
// (see `knownLabels`). Positions are moved to where the piece sits in the
// whole text.

export interface ParsedPiece {
  piece: Piece;
  /** The piece's top-level nodes, positioned as in the whole text. */
  children: RootContent[];
}

export interface ParsedDocument {
  /** The text that was parsed: the input without a leading byte-order mark. */
  text: string;
  pieces: ParsedPiece[];
}

export interface Seeds {
  links: string[];
  footnotes: string[];
}

export const byteOrderMark = /^\uFEFF/;

function shiftPositions(nodes: Nodes[], lines: number, offset: number) {
  const stack: Nodes[] = [...nodes];
  while (stack.length > 0) {
    const node = stack.pop()!;
    const position = node.position;
    if (position) {
      position.start.line += lines;
      position.end.line += lines;
      if (position.start.offset !== undefined) position.start.offset += offset;
      if (position.end.offset !== undefined) position.end.offset += offset;
    }
    // One at a time: spreading a paragraph's hundred thousand children
    // into one call overflows the stack.
    if ("children" in node) for (const child of node.children as Nodes[]) stack.push(child);
  }
}

export function parsePiece(piece: Piece, seeds: Seeds): RootContent[] {
  const tree: Root = fromMarkdown(piece.text, {
    extensions: [gfm(), knownLabels(seeds)],
    mdastExtensions: [gfmFromMarkdown()],
  });
  // The parser counts from after a leading byte-order mark.
  const skipped = byteOrderMark.test(piece.text) ? 1 : 0;
  shiftPositions(tree.children, piece.line - 1, piece.offset + skipped);
  return tree.children;
}

// Labels are kept normalized the way the parser compares them. A normalized
// label still holds the label's escapes, so it can be written back as the
// label of a stand-in definition and normalizes to itself again.
interface DefinedLabels {
  links: Set<string>;
  footnotes: Set<string>;
}

function collectDefinitions(children: RootContent[], defined: DefinedLabels) {
  const stack: Nodes[] = [...children];
  while (stack.length > 0) {
    const node = stack.pop()!;
    if (node.type === "definition" || node.type === "footnoteDefinition") {
      // The identifier is the normalized label, lower-cased.
      const key = node.identifier.toUpperCase();
      (node.type === "definition" ? defined.links : defined.footnotes).add(key);
    }
    // One at a time: spreading a paragraph's hundred thousand children
    // into one call overflows the stack.
    if ("children" in node) for (const child of node.children as Nodes[]) stack.push(child);
  }
}

function seedsFor(candidates: LabelCandidates, defined: DefinedLabels): Seeds {
  return {
    links: [...candidates.links].filter((key) => defined.links.has(key)),
    footnotes: [...candidates.footnotes].filter((key) => defined.footnotes.has(key)),
  };
}

// Every bracketed text followed by a colon: a superset of the definitions the
// parser will find.
function possibleDefinitions(text: string): DefinedLabels {
  const candidates = findLabelCandidates(text);
  return { links: candidates.linkDefinitions, footnotes: candidates.footnoteDefinitions };
}

/**
 * Parses `text` piece by piece. Concatenating the pieces' children gives the
 * tree the whole-text parse gives, positions included.
 */
export function parsePieces(input: string, pieceSize = defaultPieceSize): ParsedDocument {
  const text = input.replace(byteOrderMark, "");
  const pieces = splitIntoPieces(text, pieceSize);
  if (pieces.length === 1) {
    return { text, pieces: [{ piece: pieces[0], children: parsePiece(pieces[0], noSeeds) }] };
  }

  // First round: tell each piece of every label it uses that some piece
  // might define.
  const possible = possibleDefinitions(text);
  const candidates = pieces.map((piece) => findLabelCandidates(piece.text));
  const seeds = candidates.map((found) => seedsFor(found, possible));
  const parsed = pieces.map((piece, index) => ({
    piece,
    children: parsePiece(piece, seeds[index]),
  }));

  // A bracketed text followed by a colon is not always a definition (it may
  // sit in code, or inside a paragraph). Pieces told of such a label are
  // parsed again with only the definitions that really exist.
  const defined: DefinedLabels = { links: new Set(), footnotes: new Set() };
  for (const { children } of parsed) collectDefinitions(children, defined);
  parsed.forEach((entry, index) => {
    const wrong =
      seeds[index].links.some((key) => !defined.links.has(key)) ||
      seeds[index].footnotes.some((key) => !defined.footnotes.has(key));
    if (wrong) {
      const exact = seedsFor(candidates[index], defined);
      entry.children = parsePiece(entry.piece, exact);
    }
  });
  return { text, pieces: parsed };
}

const noSeeds: Seeds = { links: [], footnotes: [] };

/** The whole-text tree, assembled from the pieces. */
export function joinPieces(document: ParsedDocument): Root {
  const children = document.pieces.flatMap((entry) => entry.children);
  return {
    type: "root",
    children,
    position: {
      start: { line: 1, column: 1, offset: 0 },
      end: endPoint(document.text),
    },
  };
}

function endPoint(text: string) {
  const lines = text.split(/\r\n|\r|\n/);
  const last = lines[lines.length - 1];
  return { line: lines.length, column: last.length + 1, offset: text.length };
}
