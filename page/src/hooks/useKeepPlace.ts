import { useCallback, useLayoutEffect, useRef, type RefObject } from "react";
import type { ReadingPlace } from "../logic/readingPlace";
import { capturePlace, restorePlace } from "./readingPlace";

/**
 * Keeps the reader's place when the active document's text is replaced by a new reading of the
 * same file: `keepPlace` notes the place just before, and once the new text is drawn the same
 * part of the document is brought back to the top of the view.
 */
export function useKeepPlace(content: RefObject<HTMLElement>, activeText: string) {
  const pending = useRef<ReadingPlace | null>(null);
  const keepPlace = useCallback(() => {
    pending.current = content.current ? capturePlace(content.current) : null;
  }, [content]);
  useLayoutEffect(() => {
    const place = pending.current;
    pending.current = null;
    if (place && content.current) restorePlace(content.current, place);
  }, [activeText, content]);
  return keepPlace;
}
