import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";

/**
 * Each tab keeps its place in the one content element: switching to a tab
 * scrolls to where it was left, a newly opened document starts at its top,
 * and reading the active document again keeps its place.
 */
export function useTabPlaces(
  content: RefObject<HTMLElement>,
  activePath: string | undefined,
  openPaths: readonly string[],
): void {
  const places = useRef(new Map<string, number>());
  const shownPath = useRef<string>();

  useEffect(() => {
    const element = content.current;
    if (!element) return;
    const record = () => {
      if (shownPath.current !== undefined) places.current.set(shownPath.current, element.scrollTop);
    };
    element.addEventListener("scroll", record, { passive: true });
    return () => element.removeEventListener("scroll", record);
  }, [content]);

  // Before paint, so that the document never shows at another tab's place.
  useLayoutEffect(() => {
    if (activePath === shownPath.current) return;
    shownPath.current = activePath;
    const element = content.current;
    if (element && activePath !== undefined)
      element.scrollTop = places.current.get(activePath) ?? 0;
  }, [content, activePath]);

  // A closed tab's place goes with it: opened again, it starts at its top.
  useEffect(() => {
    for (const path of places.current.keys()) {
      if (!openPaths.includes(path)) places.current.delete(path);
    }
  }, [openPaths]);
}
