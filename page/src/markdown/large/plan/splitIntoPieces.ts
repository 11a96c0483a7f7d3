// Cuts a document into pieces that parse on their own exactly as they parse
// inside the whole text (see `findCutPoints`). Parsing cost grows faster than
// the text, so many small parses beat one big one, and a piece can be shown
// before the rest is done.

export interface Piece {
  /** The piece's text, line ends included. */
  text: string;
}

export interface PieceSizes {
  firstPieceSize: number;
  largestPieceSize: number;
}

// A first piece of a few screens shows quickly; later ones are large enough
// that the per-piece work stays small, small enough that showing one piece
// fits in a frame.
export const defaultPieceSizes: PieceSizes = {
  firstPieceSize: 4 * 1024,
  largestPieceSize: 24 * 1024,
};

/**
 * Where pieces end as the cuts of a text come in, in order: pieces start at
 * `firstSize` characters and double up to `largestSize`, so the first screen
 * is parsed sooner while later pieces stay large enough to keep the
 * per-piece overhead small. A piece always ends at a cut in `ends` (where
 * another worker starts its pieces), and every piece from the first of those
 * on is of the largest size, so that a worker starting there cuts alike.
 */
export class PieceCutter {
  private count = 0;
  private readonly growUntil: number;

  constructor(
    private start: number,
    private readonly sizes: PieceSizes,
    private readonly ends: ReadonlySet<number> = new Set(),
  ) {
    this.growUntil = Math.min(...ends);
  }

  /** Where the piece not yet ended starts. */
  get openFrom(): number {
    return this.start;
  }

  /** Ends the open piece at `cut`, whatever its size; its start, if it was not empty. */
  endAt(cut: number): number | undefined {
    if (cut <= this.start) return undefined;
    const start = this.start;
    this.start = cut;
    this.count += 1;
    return start;
  }

  /** The size the open piece grows to before a cut ends it. */
  get size(): number {
    const { firstPieceSize, largestPieceSize } = this.sizes;
    return this.start < this.growUntil
      ? Math.min(largestPieceSize, firstPieceSize * 2 ** this.count)
      : largestPieceSize;
  }

  /** The start of the piece that ends at `cut`, if one does. */
  cut(cut: number): number | undefined {
    if (cut - this.start < this.size && !this.ends.has(cut)) return undefined;
    const start = this.start;
    this.start = cut;
    this.count += 1;
    return start;
  }
}
