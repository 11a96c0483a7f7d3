import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { returnToSourcePlace, sourcePlaceAtTop, type SourcePlace } from "../navigation/sourcePlace";
import { useLatest } from "./useLatest";

interface TabPlace {
  scrollTop: number;
  /** The document's element where the place was taken: a kept view comes back as it was. */
  view?: WeakRef<Element>;
  // In a large document, the block at the top, taken once scrolling rests.
  source?: SourcePlace & { scrollTop: number };
}

// The shown document's element; held weakly, so that a view no longer kept can go.
const shownView = (content: HTMLElement) => content.querySelector("#markdown-content") ?? undefined;
const shownViewRef = (content: HTMLElement) => {
  const view = shownView(content);
  return view && new WeakRef(view);
};

// Scrolling has come to rest when no scroll event came for this long.
const REST_MS = 150;

/**
 * Each tab keeps its place in the one content element: switching to a tab
 * brings back where it was left, a newly opened document starts at its top,
 * and reading the active document again keeps its place.
 */
export function useTabPlaces(
  content: RefObject<HTMLElement>,
  activePath: string | undefined,
  activeText: string,
  openPaths: readonly string[],
): void {
  const places = useRef(new Map<string, TabPlace>());
  const shownPath = useRef<string>();
  const shownText = useLatest(activeText);

  useEffect(() => {
    const element = content.current;
    if (!element) return;
    let rest: ReturnType<typeof setTimeout> | undefined;
    const record = () => {
      const path = shownPath.current;
      if (path === undefined) return;
      const scrollTop = element.scrollTop;
      const view = shownViewRef(element);
      places.current.set(path, { scrollTop, view });
      clearTimeout(rest);
      rest = setTimeout(() => {
        const source = sourcePlaceAtTop(element, shownText.current);
        if (source && shownPath.current === path) {
          places.current.set(path, { scrollTop, view, source: { ...source, scrollTop } });
        }
      }, REST_MS);
    };
    element.addEventListener("scroll", record, { passive: true });
    return () => {
      clearTimeout(rest);
      element.removeEventListener("scroll", record);
    };
  }, [content, shownText]);

  // Before paint, so that the document never shows at another tab's place.
  useLayoutEffect(() => {
    if (activePath === shownPath.current) return;
    shownPath.current = activePath;
    const element = content.current;
    if (!element || activePath === undefined) return;
    const place = places.current.get(activePath);
    element.scrollTop = place?.scrollTop ?? 0;
    // A view kept for its tab is laid out as it was left, so the offset alone brings it back.
    const kept = place?.view !== undefined && place.view.deref() === shownView(element);
    // Taken where the view still was at that place; a later scroll outdates it.
    if (!kept && place?.source && place.source.scrollTop === place.scrollTop) {
      returnToSourcePlace(element, activeText, place.source);
    }
  }, [content, activePath, activeText]);

  // A closed tab's place goes with it: opened again, it starts at its top.
  useEffect(() => {
    for (const path of places.current.keys()) {
      if (!openPaths.includes(path)) places.current.delete(path);
    }
  }, [openPaths]);
}
