import { treeMemory } from "./process-tree.mjs";

const MEMORY_INTERVAL_MS = 250;

// The peak of the program's memory, with every process it started, sampled
// until `stop` is called.
export function sampleMemory(pid) {
  const peak = { pssKb: 0, rssKb: 0, samples: 0 };
  const take = () => {
    const { pssKb, rssKb } = treeMemory(pid);
    peak.pssKb = Math.max(peak.pssKb, pssKb);
    peak.rssKb = Math.max(peak.rssKb, rssKb);
    peak.samples += 1;
  };
  take();
  const timer = setInterval(take, MEMORY_INTERVAL_MS);
  return {
    stop() {
      clearInterval(timer);
      take();
      return peak;
    },
  };
}
