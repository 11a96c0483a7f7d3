import { useEffect, type RefObject } from "react";
import { focusInPlace, focusIsLost } from "./focus";

// After any drawing that took the focused element away (a closed find bar, tab, menu or dialog),
// the focus goes to `fallback`, so that the keys keep reaching the document. Parts that know a
// better place (a dialog's opener, the next tab) move the focus first, in their own effects.
export function useFocusFallback(fallback: RefObject<HTMLElement>): void {
  useEffect(() => {
    if (focusIsLost()) focusInPlace(fallback.current);
  });
}
