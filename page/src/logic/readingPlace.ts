/**
 * Where the reader is in a document, by the block at the top of the view: its place among the
 * document's blocks and what it says. A re-read document may have gained or lost blocks above
 * it, so the same block is looked for by what it says first.
 */
export interface ReadingPlace {
  index: number;
  signature: string;
  /** How far the top of the view is into the block, in pixels. */
  offset: number;
}

// How far from its old place a block is looked for; beyond it, a long document's every block
// would be read for one reload.
export const PLACE_SEARCH_REACH = 2000;

/**
 * The block of the re-read document that holds the reader's place: the one that says the same
 * nearest to the old place, else the one now at the old place, else none (an empty document).
 */
export function findPlace(
  place: ReadingPlace,
  count: number,
  signatureAt: (index: number) => string,
): number | null {
  if (count === 0) return null;
  for (let distance = 0; distance <= PLACE_SEARCH_REACH; distance++) {
    const before = place.index - distance;
    const after = place.index + distance;
    if (before < 0 && after >= count) break;
    if (after < count && signatureAt(after) === place.signature) return after;
    if (distance > 0 && before >= 0 && before < count && signatureAt(before) === place.signature)
      return before;
  }
  return Math.min(place.index, count - 1);
}
