// Which parts of a long page are near the screen, as the page scrolls.

import { KEPT_BODY_CLASS } from "../../../styles/keptDocumentStyles";

/** Where the screen is, and the room around it worth filling, in client coordinates. */
export interface Band {
  top: number;
  bottom: number;
}

/** An element that came near the screen or moved away from it. */
export interface NearnessChange {
  element: Element;
  near: boolean;
}

/** Tells which elements are near the screen, as they come near or move away. */
export type WatchNearScreen = (
  changed: (changes: NearnessChange[]) => void,
  scrolled: () => void,
) => {
  observe(element: Element): void;
  /** Reports at once which of `elements` are near the screen now. */
  check(elements: Element[]): void;
  /** What counts as near now; without one, everything is near. */
  band(): Band | undefined;
  disconnect(): void;
};

// The element whose scrolling moves `element`, if any but the page itself.
function scrollingAncestor(element: Element): Element | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    if (/(auto|scroll)/.test(getComputedStyle(parent).overflowY)) return parent;
  }
  return null;
}

// Near means within a screen's height above or below what is shown. Where
// the page cannot tell what is on screen, every piece counts as near.
export function nearScreenWatcher(blocks: HTMLElement): WatchNearScreen {
  return (changed, scrolled) => {
    if (typeof IntersectionObserver === "undefined") {
      const allNear = (elements: Element[]) =>
        changed(elements.map((element) => ({ element, near: true })));
      return {
        observe: (element) => allNear([element]),
        check: allNear,
        band: () => undefined,
        disconnect() {},
      };
    }
    // A tab's view kept while another tab is shown stays as it was left,
    // whatever the shared scrolling does meanwhile.
    const inView = () => blocks.closest(`.${KEPT_BODY_CLASS}`) === null;
    const onScroll = () => inView() && scrolled();
    const root = scrollingAncestor(blocks);
    const scrolling = root ?? window;
    scrolling.addEventListener("scroll", onScroll, { passive: true });
    const band = (): Band => {
      const view = root?.getBoundingClientRect() ?? new DOMRect(0, 0, 0, innerHeight);
      return { top: view.top - view.height, bottom: view.bottom + view.height };
    };
    const observer = new IntersectionObserver(
      (entries) =>
        inView() &&
        changed(entries.map((entry) => ({ element: entry.target, near: entry.isIntersecting }))),
      { root, rootMargin: "100% 0px" },
    );
    return {
      observe: (element) => observer.observe(element),
      check(elements) {
        if (!inView()) return;
        const { top, bottom } = band();
        changed(
          elements.map((element) => {
            const box = element.getBoundingClientRect();
            return { element, near: box.bottom >= top && box.top <= bottom };
          }),
        );
      },
      band,
      disconnect() {
        observer.disconnect();
        scrolling.removeEventListener("scroll", onScroll);
      },
    };
  };
}
