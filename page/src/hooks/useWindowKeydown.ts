import { useEffect } from "react";
import { useLatest } from "./useLatest";

// Window-level keys work whatever element has the focus, dialogs and menus included.
export function useWindowKeydown(handler: (event: KeyboardEvent) => void): void {
  const latest = useLatest(handler);
  useEffect(() => {
    const listener = (event: KeyboardEvent) => latest.current(event);
    window.addEventListener("keydown", listener);
    return () => window.removeEventListener("keydown", listener);
  }, [latest]);
}
