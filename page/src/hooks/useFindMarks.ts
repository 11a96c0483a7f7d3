import { useEffect, type RefObject } from "react";
import { shownOccurrences, type PlaceFinder } from "../navigation/locate";

const MATCHES = "find-match";
const CURRENT = "find-current";

function highlights(): HighlightRegistry | undefined {
  return typeof CSS !== "undefined" && "highlights" in CSS && typeof Highlight === "function"
    ? CSS.highlights
    : undefined;
}

/**
 * Marks every match shown in the document and, differently, the current
 * one, while `query` is not empty. The marks follow what is shown: a large
 * document's pieces filled as it scrolls, a document read again.
 */
export function useFindMarks(
  content: RefObject<HTMLElement>,
  query: string,
  activeText: string,
  current: PlaceFinder | undefined,
): void {
  useEffect(() => {
    const registry = highlights();
    const element = content.current;
    if (!registry || !element || query === "") return;
    let frame: number | undefined;
    const mark = () => {
      frame = undefined;
      const body = element.querySelector(".markdown-body");
      registry.set(MATCHES, new Highlight(...(body ? shownOccurrences(body, query) : [])));
      // Marking only looks at what is shown; it never fills a piece of its own.
      const range = current?.(false)?.range;
      if (range) registry.set(CURRENT, new Highlight(range));
      else registry.delete(CURRENT);
    };
    mark();
    const observer = new MutationObserver(() => {
      frame ??= requestAnimationFrame(mark);
    });
    observer.observe(element, { childList: true, subtree: true, characterData: true });
    return () => {
      observer.disconnect();
      if (frame !== undefined) cancelAnimationFrame(frame);
      registry.delete(MATCHES);
      registry.delete(CURRENT);
    };
  }, [content, query, activeText, current]);
}
