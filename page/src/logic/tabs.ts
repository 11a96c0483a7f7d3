import type { DocumentTab } from "./types";

export interface TabsState {
  tabs: DocumentTab[];
  activeIndex: number | null;
}

/**
 * Applies a successful read to the latest tab list. Paths are compared exactly, so an existing tab
 * keeps its place and label and only takes the new text; overlapping opens of one path therefore
 * never create two tabs.
 */
export function applyOpenedDocument(
  tabs: DocumentTab[],
  path: string,
  name: string,
  content: string,
): { tabs: DocumentTab[]; activeIndex: number } {
  const existing = tabs.findIndex((tab) => tab.path === path);
  if (existing >= 0) {
    return { tabs: replaceContentAt(tabs, existing, content), activeIndex: existing };
  }
  return { tabs: [...tabs, { path, name, content }], activeIndex: tabs.length };
}

/**
 * Removes the tab at `k`. Closing the active tab activates its left neighbour, or the tab that
 * takes its place when it was the first; closing a tab left of the active one keeps the same
 * document active. An index that holds no tab changes nothing.
 */
export function closeTabAt(tabs: DocumentTab[], activeIndex: number | null, k: number): TabsState {
  if (!Number.isInteger(k) || k < 0 || k >= tabs.length) return { tabs, activeIndex };
  const remaining = tabs.filter((_, index) => index !== k);
  let nextActive: number | null;
  if (k === activeIndex) {
    if (k > 0) nextActive = k - 1;
    else nextActive = remaining.length > 0 ? 0 : null;
  } else if (activeIndex !== null && k < activeIndex) {
    nextActive = activeIndex - 1;
  } else {
    nextActive = activeIndex;
  }
  return { tabs: remaining, activeIndex: nextActive };
}

/** A new list in which the tab at `index` holds `content`; the same list when no tab is there. */
export function replaceContentAt(
  tabs: DocumentTab[],
  index: number,
  content: string,
): DocumentTab[] {
  if (!Number.isInteger(index) || index < 0 || index >= tabs.length) return tabs;
  return tabs.map((tab, at) => (at === index ? { ...tab, content } : tab));
}

/** The active tab's text; empty when no tab is active or the index points at no tab. */
export function activeTextOf(tabs: DocumentTab[], activeIndex: number | null): string {
  if (activeIndex === null) return "";
  return tabs[activeIndex]?.content ?? "";
}

/**
 * The tab `step` places from the active one, wrapping at both ends; none when there are no tabs.
 * With no active tab, stepping forward starts at the first and backward at the last.
 */
export function stepTab(count: number, activeIndex: number | null, step: number): number | null {
  if (count <= 0) return null;
  if (activeIndex === null) return step >= 0 ? 0 : count - 1;
  return (((activeIndex + step) % count) + count) % count;
}

/** The tab that the key Alt+`number` picks (1 is the first); none when there is no such tab. */
export function tabAtNumber(count: number, number: number): number | null {
  return Number.isInteger(number) && number >= 1 && number <= count ? number - 1 : null;
}

/** A new list in which the tab with `path` holds `content`; the same list when no tab has it. */
export function replaceContentOf(
  tabs: DocumentTab[],
  path: string,
  content: string,
): DocumentTab[] {
  const index = tabs.findIndex((tab) => tab.path === path);
  if (index < 0 || tabs[index].content === content) return tabs;
  return replaceContentAt(tabs, index, content);
}
