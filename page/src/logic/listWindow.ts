// Which rows of a long list of equal-height rows to put into the page: those
// within the view, some more on either side so that a scroll shows rows that
// are already laid out, and the row that holds the focus wherever it is, so
// that scrolling never takes the focus away.

export interface ListView {
  count: number;
  /** Height of one row in pixels; 0 while no row has been measured. */
  rowHeight: number;
  /** The view's top, measured from the first row's top; negative above it. */
  viewTop: number;
  viewHeight: number;
  /** Rows to keep beyond each edge of the view. */
  overscan: number;
}

/** Rows shown before anything is laid out (no height known yet). */
export const UNMEASURED_ROWS = 100;

/** The half-open range [first, end) of rows that the view needs. */
export function visibleRange({ count, rowHeight, viewTop, viewHeight, overscan }: ListView) {
  if (!(rowHeight > 0) || !(viewHeight > 0)) {
    return { first: 0, end: Math.min(count, UNMEASURED_ROWS) };
  }
  const clamp = (row: number) => Math.min(count, Math.max(0, row));
  const first = clamp(Math.floor(viewTop / rowHeight) - overscan);
  const end = Math.max(first, clamp(Math.ceil((viewTop + viewHeight) / rowHeight) + overscan));
  return { first, end };
}

export type ListPart = { row: number } | { gap: number };

/**
 * The rows of [first, end) and `kept` (a row outside it that must stay, or
 * null) in order, with the rows left out between them as gaps counted in rows.
 */
export function listParts(count: number, first: number, end: number, kept: number | null) {
  const rows: number[] = [];
  if (kept !== null && kept >= 0 && kept < first) rows.push(kept);
  for (let row = first; row < end; row += 1) rows.push(row);
  if (kept !== null && kept >= end && kept < count) rows.push(kept);

  const parts: ListPart[] = [];
  let next = 0;
  for (const row of rows) {
    if (row > next) parts.push({ gap: row - next });
    parts.push({ row });
    next = row + 1;
  }
  if (count > next) parts.push({ gap: count - next });
  return parts;
}
