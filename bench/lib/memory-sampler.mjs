import { appendFileSync } from "node:fs";
import { treeMemory } from "./process-tree.mjs";

const MEMORY_INTERVAL_MS = 250;

// Where each sample also goes, one line of milliseconds since the start and
// Pss in kilobytes, to see when the peak comes, not only how high it is.
const timelineFile = process.env.QUILLVIEW_MEMORY_TIMELINE;

// The peak of the program's memory, with every process it started, sampled
// until `stop` is called.
export function sampleMemory(pid) {
  const peak = { pssKb: 0, rssKb: 0, samples: 0 };
  const started = Date.now();
  if (timelineFile) appendFileSync(timelineFile, "# sampling\n");
  const take = () => {
    const { pssKb, rssKb } = treeMemory(pid);
    peak.pssKb = Math.max(peak.pssKb, pssKb);
    peak.rssKb = Math.max(peak.rssKb, rssKb);
    peak.samples += 1;
    if (timelineFile) appendFileSync(timelineFile, `${Date.now() - started} ${pssKb}\n`);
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
