import { useCallback, useEffect, useState } from "react";
import { useLatest } from "./useLatest";

// A large document may still be arriving piece by piece.
const TRY_FRAMES = 120;

interface Pending<T> {
  path: string;
  target: T;
}

/**
 * Goes to a place of a document once it is the one shown: `goTo` is tried
 * each frame until it finds the place, or for a couple of seconds, after
 * which `giveUp` (when given) has the last word. Answers the function that
 * asks for it.
 */
export function usePendingGoTo<T>(
  activePath: string | undefined,
  activeText: string,
  goTo: (target: T) => boolean,
  giveUp?: (target: T) => void,
): (path: string, target: T) => void {
  const [pending, setPending] = useState<Pending<T>>();
  const latestGoTo = useLatest(goTo);
  const latestGiveUp = useLatest(giveUp);

  useEffect(() => {
    if (!pending || pending.path !== activePath) return;
    let frames = 0;
    let handle = requestAnimationFrame(function attempt() {
      frames += 1;
      if (latestGoTo.current(pending.target)) {
        setPending(undefined);
      } else if (frames >= TRY_FRAMES) {
        latestGiveUp.current?.(pending.target);
        setPending(undefined);
      } else {
        handle = requestAnimationFrame(attempt);
      }
    });
    return () => cancelAnimationFrame(handle);
  }, [pending, activePath, activeText, latestGoTo, latestGiveUp]);

  return useCallback((path: string, target: T) => setPending({ path, target }), []);
}
