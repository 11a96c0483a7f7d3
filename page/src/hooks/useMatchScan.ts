import { useEffect, useMemo, useRef, useState } from "react";
import { keepLowered, type KeptLowered } from "../logic/keptLowered";
import { forAbout, MatchScan } from "../logic/matchScan";
import { nextTask } from "./nextTask";

// The keystroke's own frame gets a first stretch of the count, so that the
// first match shows at once; the rest is counted between frames.
const FIRST_SLICE_MS = 8;
const SLICE_MS = 6;

/**
 * The matches of `query` in the text of tab `tab`, counted without holding the
 * page: the scan answers what it has found so far and whether it is complete,
 * and the view is drawn again once it is.
 */
export function useMatchScan(
  open: boolean,
  tab: string | undefined,
  text: string,
  query: string,
): MatchScan | undefined {
  const kept = useRef<KeptLowered>();
  const scan = useMemo(() => {
    kept.current = keepLowered(kept.current, { open, tab, text, query });
    if (query === "" || !kept.current) return undefined;
    const started = new MatchScan(kept.current.lowered, query);
    started.advance(forAbout(FIRST_SLICE_MS));
    return started;
  }, [open, tab, text, query]);

  const [, setCompleted] = useState<MatchScan>();
  useEffect(() => {
    if (!scan || scan.complete) return;
    return betweenFrames(() => {
      const complete = scan.advance(forAbout(SLICE_MS));
      if (complete) setCompleted(scan);
      return complete;
    });
  }, [scan]);

  // With the bar open and nothing searched for yet, the text is lowered between frames, so
  // that the first key finds it ready.
  const ahead = scan === undefined ? kept.current?.lowered : undefined;
  useEffect(() => {
    if (ahead) return betweenFrames(() => ahead.lowerAhead(forAbout(SLICE_MS)));
  }, [ahead]);
  return scan;
}

/** Runs `slice` in tasks of its own until it answers that it is done; answers how to stop it. */
function betweenFrames(slice: () => boolean): () => void {
  let cancel = nextTask(function next() {
    if (!slice()) cancel = nextTask(next);
  });
  return () => cancel();
}
