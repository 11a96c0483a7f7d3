import { useCallback, useLayoutEffect, useMemo, useRef, useState, type FocusEvent } from "react";
import { heightsByKind, listParts, rowTops, visibleRange } from "../logic/listWindow";

// Rows beyond each edge of the view: a wheel step or PageDown lands on rows
// that are laid out already.
const OVERSCAN = 30;

const allOneKind = () => "";

// The row heights each named list measured last: a list shown again starts
// from them and lays out only the rows near its view, not a first guess.
const measuredBefore = new Map<string, ReadonlyMap<string, number>>();

const rowOf = (element: Element | null) => {
  const row = element?.closest<HTMLElement>("[data-row]")?.dataset.row;
  return row === undefined ? null : Number(row);
};

function scrollParentOf(element: HTMLElement) {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    if (/(auto|scroll)/.test(getComputedStyle(parent).overflowY)) return parent;
  }
  return null;
}

/**
 * Keeps only the rows of a long list that are near its scrolling parent's
 * view in the page. Rows carry `data-row`; the parts between them are gaps
 * of the left-out rows' height. Rows of one kind (`kindOf`) are taken to be
 * of one height, measured from a row of that kind in the page, and `name`
 * keeps those heights for the list's next showing. The row with
 * the focus is always kept.
 */
export function useListWindow<T extends HTMLElement>(
  name: string,
  count: number,
  kindOf: (row: number) => string = allOneKind,
) {
  const listRef = useRef<T>(null);
  const [heights, setMeasured] = useState<ReadonlyMap<string, number>>(
    () => measuredBefore.get(name) ?? new Map(),
  );
  const setHeights = useCallback(
    (measured: ReadonlyMap<string, number>) => {
      measuredBefore.set(name, measured);
      setMeasured(measured);
    },
    [name],
  );
  const [range, setRange] = useState({ first: 0, end: 0 });
  const [focused, setFocused] = useState<number | null>(null);

  const tops = useMemo(() => {
    // A kind not measured yet is taken at the height of one that was.
    const fallback = heights.values().next().value ?? 0;
    return rowTops(count, (row) => heights.get(kindOf(row)) ?? fallback);
  }, [count, heights, kindOf]);

  const measure = useCallback(() => {
    const list = listRef.current;
    const view = list && scrollParentOf(list);
    const firstPart = list?.querySelector<HTMLElement>(":scope > [data-part]");
    if (!list || !view || !firstPart) return;
    const rows = [...list.querySelectorAll<HTMLElement>(":scope > [data-row]")].map((row) => ({
      kind: kindOf(Number(row.dataset.row)),
      height: row.getBoundingClientRect().height,
    }));
    let changed = false;
    const measured = new Map(heights);
    for (const [kind, height] of heightsByKind(rows)) {
      if (measured.get(kind) !== height) {
        measured.set(kind, height);
        changed = true;
      }
    }
    if (changed) {
      setHeights(measured);
      return; // measured again with the new heights
    }
    const viewTop = view.getBoundingClientRect().top - firstPart.getBoundingClientRect().top;
    const next = visibleRange({ tops, viewTop, viewHeight: view.clientHeight, overscan: OVERSCAN });
    setRange((old) => (old.first === next.first && old.end === next.end ? old : next));
  }, [heights, kindOf, tops, setHeights]);

  useLayoutEffect(() => {
    measure();
    const list = listRef.current;
    const view = list && scrollParentOf(list);
    if (!list || !view) return;
    let frame = 0;
    const schedule = () => {
      if (frame === 0) frame = requestAnimationFrame(() => ((frame = 0), measure()));
    };
    view.addEventListener("scroll", schedule, { passive: true });
    const resizes = new ResizeObserver(schedule);
    resizes.observe(view);
    resizes.observe(list);
    return () => {
      cancelAnimationFrame(frame);
      view.removeEventListener("scroll", schedule);
      resizes.disconnect();
    };
  }, [measure]);

  const onFocus = useCallback((event: FocusEvent) => setFocused(rowOf(event.target)), []);
  const onBlur = useCallback((event: FocusEvent) => {
    if (!listRef.current?.contains(event.relatedTarget as Node | null)) setFocused(null);
  }, []);

  const shown = visibleRange({ tops, viewTop: 0, viewHeight: 0, overscan: 0 });
  const measuredYet = tops[count] > 0;
  const first = measuredYet ? Math.min(range.first, count) : shown.first;
  const end = measuredYet ? Math.min(range.end, count) : shown.end;
  return {
    listRef,
    parts: listParts(tops, first, end, focused),
    focusHandlers: { onFocus, onBlur },
  };
}
