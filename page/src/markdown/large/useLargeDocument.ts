import { startTransition, useEffect, useState } from "react";
import { initialProgress, showPieces, type DocumentProgress } from "./showPieces";

/**
 * The part of a large document that is ready to be shown; it grows frame by
 * frame until the whole document is in. A new text abandons the old one's
 * rendering, and so does unmounting.
 */
export function useLargeDocument(text: string): DocumentProgress {
  const [state, setState] = useState(() => ({ text, progress: initialProgress(text) }));
  useEffect(() => {
    const showing = showPieces(text, (progress) => {
      // Adding pieces may wait for input: the page must keep answering.
      startTransition(() => setState({ text, progress }));
    });
    return showing.stop;
  }, [text]);
  return state.text === text ? state.progress : initialProgress(text);
}
