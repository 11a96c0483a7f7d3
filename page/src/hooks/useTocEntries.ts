import { useMemo, useRef } from "react";
import { extractToc } from "../logic/toc";
import type { TocEntry } from "../logic/types";
import { KEPT_VIEWS } from "./useKeptViews";

/**
 * The contents of the shown text. Reading them takes a pass over the whole
 * text, so those of the tabs whose views are kept are kept too: switching
 * back to a large document finds them ready.
 */
export function useTocEntries(text: string): TocEntry[] {
  const kept = useRef(new Map<string, TocEntry[]>());
  return useMemo(() => {
    const cache = kept.current;
    let entries = cache.get(text);
    if (entries) {
      cache.delete(text);
    } else {
      entries = extractToc(text);
      if (cache.size >= KEPT_VIEWS) cache.delete(cache.keys().next().value!);
    }
    cache.set(text, entries);
    return entries;
  }, [text]);
}
