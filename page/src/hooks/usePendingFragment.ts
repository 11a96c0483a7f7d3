import { useCallback, useEffect, useState } from "react";
import { useLatest } from "./useLatest";

// A document opened from a link may still be arriving piece by piece.
const TRY_FRAMES = 120;

interface Pending {
  path: string;
  fragment: string;
}

/**
 * Goes to a fragment of a document once it is the one shown: `goTo` is
 * tried each frame until it finds the target, or for a couple of seconds.
 * Answers the function that asks for it.
 */
export function usePendingFragment(
  activePath: string | undefined,
  activeText: string,
  goTo: (fragment: string) => boolean,
): (path: string, fragment: string) => void {
  const [pending, setPending] = useState<Pending>();
  const latestGoTo = useLatest(goTo);

  useEffect(() => {
    if (!pending || pending.path !== activePath) return;
    let frames = 0;
    let handle = requestAnimationFrame(function attempt() {
      frames += 1;
      if (latestGoTo.current(pending.fragment) || frames >= TRY_FRAMES) setPending(undefined);
      else handle = requestAnimationFrame(attempt);
    });
    return () => cancelAnimationFrame(handle);
  }, [pending, activePath, activeText, latestGoTo]);

  return useCallback((path: string, fragment: string) => setPending({ path, fragment }), []);
}
