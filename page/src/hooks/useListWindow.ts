import { useCallback, useLayoutEffect, useRef, useState, type FocusEvent } from "react";
import { listParts, visibleRange } from "../logic/listWindow";

// Rows beyond each edge of the view: a wheel step or PageDown lands on rows
// that are laid out already.
const OVERSCAN = 30;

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
 * of the rows' height. The row with the focus is always kept.
 */
export function useListWindow<T extends HTMLElement>(count: number) {
  const listRef = useRef<T>(null);
  const [range, setRange] = useState(() =>
    visibleRange({ count, rowHeight: 0, viewTop: 0, viewHeight: 0, overscan: OVERSCAN }),
  );
  const [rowHeight, setRowHeight] = useState(0);
  const [focused, setFocused] = useState<number | null>(null);

  const measure = useCallback(() => {
    const list = listRef.current;
    const view = list && scrollParentOf(list);
    const firstPart = list?.querySelector<HTMLElement>(":scope > [data-part]");
    if (!list || !view || !firstPart) return;
    const row = list.querySelector<HTMLElement>(":scope > [data-row]");
    const height = row ? row.getBoundingClientRect().height : 0;
    const viewTop = view.getBoundingClientRect().top - firstPart.getBoundingClientRect().top;
    const next = visibleRange({
      count,
      rowHeight: height,
      viewTop,
      viewHeight: view.clientHeight,
      overscan: OVERSCAN,
    });
    setRowHeight((old) => (height > 0 && old !== height ? height : old));
    setRange((old) => (old.first === next.first && old.end === next.end ? old : next));
  }, [count]);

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

  const first = Math.min(range.first, count);
  const end = Math.min(range.end, count);
  return {
    listRef,
    parts: listParts(count, first, end, focused),
    rowHeight,
    focusHandlers: { onFocus, onBlur },
  };
}
