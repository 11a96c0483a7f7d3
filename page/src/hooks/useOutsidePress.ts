import { useEffect, type RefObject } from "react";
import { useLatest } from "./useLatest";

// Any mouse press that lands outside `inside` (its descendants count as inside) calls `onOutside`.
export function useOutsidePress(inside: RefObject<HTMLElement>, onOutside: () => void): void {
  const latest = useLatest(onOutside);
  useEffect(() => {
    const listener = (event: MouseEvent) => {
      const element = inside.current;
      if (element && event.target instanceof Node && element.contains(event.target)) return;
      latest.current();
    };
    document.addEventListener("mousedown", listener);
    return () => document.removeEventListener("mousedown", listener);
  }, [inside, latest]);
}
