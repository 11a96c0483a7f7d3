/** Estimated height of one source line in the rendered view, in pixels. */
const LINE_HEIGHT = 24;
/** Lines kept visible above a match when scrolling to it. */
const LINES_ABOVE_MATCH = 4;

function modulo(value: number, divisor: number): number {
  return ((value % divisor) + divisor) % divisor;
}

/**
 * The locale-independent lower-case form searched in. Its length may differ from the original's
 * (U+0130 becomes two code units), so callers cache it per document rather than per keystroke.
 */
export function lowerText(text: string): string {
  return text.toLowerCase();
}

/** Start offsets, in the lowered text, of every match of `query`, overlapping ones included. */
export function findMatches(loweredText: string, query: string): number[] {
  const loweredQuery = query.toLowerCase();
  if (loweredQuery === "" || loweredText === "") return [];
  const offsets: number[] = [];
  let hit = loweredText.indexOf(loweredQuery);
  while (hit >= 0) {
    offsets.push(hit);
    hit = loweredText.indexOf(loweredQuery, hit + 1);
  }
  return offsets;
}

/**
 * One-based position shown for the current match. The index is kept when the match count
 * shrinks, so it is reduced here rather than where it is stored.
 */
export function displayPosition(index: number, count: number): number {
  return count > 0 ? modulo(index, count) + 1 : 0;
}

/** The match after `index`, wrapping to the first; unchanged when there are no matches. */
export function nextIndex(index: number, count: number): number {
  return count > 0 ? modulo(index + 1, count) : index;
}

/** The match before `index`, wrapping to the last; unchanged when there are no matches. */
export function previousIndex(index: number, count: number): number {
  return count > 0 ? modulo(index - 1 + count, count) : index;
}

/**
 * Scroll offset for a match: its one-based source line, counted on the original text at the
 * offset found in the lowered one, a few lines below the top. Counting uses indexOf so large
 * documents need no intermediate arrays.
 */
export function matchScrollOffset(text: string, offset: number): number {
  const limit = Math.min(Math.max(offset, 0), text.length);
  let line = 1;
  let feed = text.indexOf("\n");
  while (feed >= 0 && feed < limit) {
    line += 1;
    feed = text.indexOf("\n", feed + 1);
  }
  return Math.max(0, (line - LINES_ABOVE_MATCH) * LINE_HEIGHT);
}
