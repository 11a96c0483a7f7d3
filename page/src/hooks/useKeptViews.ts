import { useRef } from "react";
import { keptViews } from "../logic/keptViews";

/**
 * How many tabs keep their rendered view. A kept view costs what its
 * document's elements cost in the page; a large document keeps only the
 * pieces near where it was read, a small one all of its elements.
 */
export const KEPT_VIEWS = 4;

/** The tabs whose views stay in the page: the shown one and the last ones shown before it. */
export function useKeptViews(shown: string | undefined, open: readonly string[]): string[] {
  const recent = useRef<string[]>([]);
  // Taking the same tab again to the front changes nothing, so drawing twice is harmless.
  recent.current = keptViews(recent.current, shown, open, KEPT_VIEWS);
  return recent.current;
}
