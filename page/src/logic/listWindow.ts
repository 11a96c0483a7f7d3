// Which rows of a long list to put into the page: those within the view,
// some more on either side so that a scroll shows rows that are already laid
// out, and the row that holds the focus wherever it is, so that scrolling
// never takes the focus away. Rows of one kind share one height (a folder's
// entries; the contents' entries of one level).

/** Rows shown before anything is laid out (no height known yet). */
export const UNMEASURED_ROWS = 100;

/**
 * The top of each row and, last, the bottom of the list, measured from the
 * first row's top; `heightOf` gives 0 for a row whose height is not known.
 */
export function rowTops(count: number, heightOf: (row: number) => number) {
  const tops = new Float64Array(count + 1);
  for (let row = 0; row < count; row += 1) tops[row + 1] = tops[row] + heightOf(row);
  return tops;
}

/**
 * The height each kind of row is taken at: the one most of its rows in the
 * page have (the first found of equally common ones). Rows of one kind can
 * still differ (a long file name wraps); any one rule that picks a single
 * height from the same rows gives the same height again, so measuring
 * comes to rest. Rows not laid out (height 0) count for nothing.
 */
export function heightsByKind(rows: Iterable<{ kind: string; height: number }>) {
  const tallies = new Map<string, Map<number, number>>();
  for (const { kind, height } of rows) {
    if (!(height > 0)) continue;
    const tally = tallies.get(kind) ?? new Map<number, number>();
    tally.set(height, (tally.get(height) ?? 0) + 1);
    tallies.set(kind, tally);
  }
  const heights = new Map<string, number>();
  for (const [kind, tally] of tallies) {
    let best = 0;
    for (const [height, rowsOfIt] of tally) {
      if (rowsOfIt > (tally.get(best) ?? 0)) best = height;
    }
    heights.set(kind, best);
  }
  return heights;
}

export interface ListView {
  tops: Float64Array;
  /** The view's top, measured from the first row's top; negative above it. */
  viewTop: number;
  viewHeight: number;
  /** Rows to keep beyond each edge of the view. */
  overscan: number;
}

// The first row whose bottom lies below `offset` (the row count when none).
function rowBelow(tops: Float64Array, offset: number) {
  let low = 0;
  let high = tops.length - 1;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (tops[middle + 1] > offset) high = middle;
    else low = middle + 1;
  }
  return low;
}

// How many rows begin above `offset`.
function rowsAbove(tops: Float64Array, offset: number) {
  let low = 0;
  let high = tops.length - 1;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (tops[middle] >= offset) high = middle;
    else low = middle + 1;
  }
  return low;
}

/** The half-open range [first, end) of rows that the view needs. */
export function visibleRange({ tops, viewTop, viewHeight, overscan }: ListView) {
  const count = tops.length - 1;
  if (!(tops[count] > 0) || !(viewHeight > 0)) {
    return { first: 0, end: Math.min(count, UNMEASURED_ROWS) };
  }
  const first = Math.max(0, rowBelow(tops, viewTop) - overscan);
  const end = Math.max(first, Math.min(count, rowsAbove(tops, viewTop + viewHeight) + overscan));
  return { first, end };
}

export type ListPart = { row: number } | { gap: number; height: number };

/**
 * The rows of [first, end) and `kept` (a row outside it that must stay, or
 * null) in order, with the rows left out between them as gaps: how many rows
 * and their height.
 */
export function listParts(tops: Float64Array, first: number, end: number, kept: number | null) {
  const count = tops.length - 1;
  const rows: number[] = [];
  if (kept !== null && kept >= 0 && kept < first) rows.push(kept);
  for (let row = first; row < end; row += 1) rows.push(row);
  if (kept !== null && kept >= end && kept < count) rows.push(kept);

  const parts: ListPart[] = [];
  const gap = (from: number, to: number) => ({ gap: to - from, height: tops[to] - tops[from] });
  let next = 0;
  for (const row of rows) {
    if (row > next) parts.push(gap(next, row));
    parts.push({ row });
    next = row + 1;
  }
  if (count > next) parts.push(gap(next, count));
  return parts;
}
