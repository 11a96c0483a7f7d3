import { findCutPoints } from "./blockCuts";

// Cuts a document into pieces that parse on their own exactly as they parse
// inside the whole text (see `findCutPoints`). Parsing cost grows faster than
// the text, so many small parses beat one big one, and a piece can be shown
// before the rest is done.

export interface Piece {
  /** The piece's text, line ends included. */
  text: string;
}

/**
 * Splits `text` at safe cut points (`cuts`, when they are known already) into pieces that start at `firstSize`
 * characters and double up to `largestSize`: the first screen is parsed
 * sooner, while later pieces stay large enough to keep the per-piece overhead
 * small.
 */
export function splitIntoGrowingPieces(
  text: string,
  firstSize: number,
  largestSize: number,
  cuts: readonly number[] = findCutPoints(text),
): Piece[] {
  const sizeOfPiece = (index: number) => Math.min(largestSize, firstSize * 2 ** index);
  const pieces: Piece[] = [];
  let offset = 0;
  for (const cut of cuts) {
    if (cut - offset >= sizeOfPiece(pieces.length)) {
      pieces.push({ text: text.slice(offset, cut) });
      offset = cut;
    }
  }
  pieces.push({ text: text.slice(offset) });
  return pieces;
}
