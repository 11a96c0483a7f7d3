import { findCutPoints } from "./blockCuts";

// Cuts a document into pieces that parse on their own exactly as they parse
// inside the whole text (see `findCutPoints`). Parsing cost grows faster than
// the text, so many small parses beat one big one, and a piece can be shown
// before the rest is done.

export interface Piece {
  /** The piece's text, line ends included. */
  text: string;
  /** Where the piece starts in the whole text (UTF-16 code units). */
  offset: number;
  /** The whole text's line number (1-based) of the piece's first line. */
  line: number;
}

export const defaultPieceSize = 32 * 1024;

/** Splits `text` at safe cut points into pieces of roughly `pieceSize` characters. */
export function splitIntoPieces(text: string, pieceSize = defaultPieceSize): Piece[] {
  return splitWithSizes(text, () => pieceSize);
}

/**
 * Splits like `splitIntoPieces`, but the pieces start at `firstSize` and
 * double up to `largestSize`: the first screen is parsed sooner, while later
 * pieces stay large enough to keep the per-piece overhead small.
 */
export function splitIntoGrowingPieces(
  text: string,
  firstSize: number,
  largestSize: number,
): Piece[] {
  return splitWithSizes(text, (index) => Math.min(largestSize, firstSize * 2 ** index));
}

function splitWithSizes(text: string, sizeOfPiece: (index: number) => number): Piece[] {
  const pieces: Piece[] = [];
  let offset = 0;
  let line = 1;
  for (const cut of findCutPoints(text)) {
    if (cut.offset - offset >= sizeOfPiece(pieces.length)) {
      pieces.push({ text: text.slice(offset, cut.offset), offset, line });
      offset = cut.offset;
      line = cut.line;
    }
  }
  pieces.push({ text: text.slice(offset), offset, line });
  return pieces;
}
