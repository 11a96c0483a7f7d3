import { useEffect, useRef, type RefObject } from "react";
import { shownOccurrences, type PlaceFinder } from "../navigation/locate";
import { isArriving, isPiecewise } from "../navigation/shownDocumentIn";

const MATCHES = "find-match";
const CURRENT = "find-current";
const REMARK_DELAY_MS = 150;
const TYPING_PAUSE_MS = 300;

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
  const markedQuery = useRef<string>();
  useEffect(() => {
    const registry = highlights();
    const element = content.current;
    const typed = markedQuery.current !== query;
    markedQuery.current = query;
    if (!registry || !element || query === "") return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let pause: ReturnType<typeof setTimeout> | undefined;
    const markCurrent = () => {
      // Finding the current match in a large document parses its piece, which
      // waits until the document is all there rather than run on each change.
      const range = isArriving(element) ? undefined : current?.(false)?.range;
      if (range) registry.set(CURRENT, new Highlight(range));
      else registry.delete(CURRENT);
    };
    const mark = () => {
      timer = undefined;
      const body = element.querySelector(".markdown-body");
      // Marking only looks at what is shown; it never fills a piece of its own.
      registry.set(MATCHES, new Highlight(...(body ? shownOccurrences(body, query) : [])));
      if (!typed || !isPiecewise(element)) {
        markCurrent();
        return;
      }
      // That parse would hold back the keys typed meanwhile: the current match
      // is marked once typing pauses. A step has found its place already.
      clearTimeout(pause);
      pause = setTimeout(markCurrent, TYPING_PAUSE_MS);
    };
    mark();
    // While a large document arrives its pieces change the page every frame;
    // marking that often would take the frames from the reader.
    const later = () => {
      timer ??= setTimeout(mark, REMARK_DELAY_MS);
    };
    const observer = new MutationObserver(later);
    observer.observe(element, {
      childList: true,
      subtree: true,
      characterData: true,
      // A large document's end of arrival lets the current match be marked.
      attributeFilter: ["aria-busy"],
    });
    return () => {
      observer.disconnect();
      clearTimeout(timer);
      clearTimeout(pause);
      registry.delete(MATCHES);
      registry.delete(CURRENT);
    };
  }, [content, query, activeText, current]);
}
