import { useEffect, useMemo, useRef, useState } from "react";
import { forAbout, LoweredText, MatchScan } from "../logic/matchScan";

// The keystroke's own frame gets a first stretch of the count, so that the
// first match shows at once; the rest is counted between frames.
const FIRST_SLICE_MS = 8;
const SLICE_MS = 6;

/**
 * The matches of `query` in `text`, counted without holding the page: the
 * scan answers what it has found so far and whether it is complete, and the
 * view is drawn again once it is.
 */
export function useMatchScan(text: string, query: string): MatchScan | undefined {
  // Lowering a large document is a second copy of its text, so it is kept
  // only while a query is searched for, and for the one document.
  const lowered = useRef<LoweredText>();
  const scan = useMemo(() => {
    if (query === "") {
      lowered.current = undefined;
      return undefined;
    }
    if (lowered.current?.text !== text) lowered.current = new LoweredText(text);
    const started = new MatchScan(lowered.current, query);
    started.advance(forAbout(FIRST_SLICE_MS));
    return started;
  }, [text, query]);

  const [, setCompleted] = useState<MatchScan>();
  useEffect(() => {
    if (!scan || scan.complete) return;
    let timer: ReturnType<typeof setTimeout>;
    const slice = () => {
      if (scan.advance(forAbout(SLICE_MS))) setCompleted(scan);
      else timer = setTimeout(slice, 0);
    };
    timer = setTimeout(slice, 0);
    return () => clearTimeout(timer);
  }, [scan]);
  return scan;
}
