import { ticksToMs, webThreads } from "./process-tree.mjs";

const THREAD_INTERVAL_MS = 100;

// CPU time of the web processes' threads, grouped by thread name (digits at
// the end dropped), from now until `stop`. Threads are sampled often, since
// a worker's thread is gone, with its figures, once the worker ends: what a
// thread used after its last sample is missed.
export function sampleThreadCpu(rootPid) {
  const first = webThreads(rootPid);
  const last = new Map();
  const take = () => {
    for (const [key, thread] of webThreads(rootPid)) last.set(key, thread);
  };
  take();
  const timer = setInterval(take, THREAD_INTERVAL_MS);
  return {
    stop() {
      clearInterval(timer);
      take();
      const groups = new Map();
      for (const [key, { name, ticks }] of last) {
        const group = name.replace(/[\d ]+$/, "");
        const used = ticks - (first.get(key)?.ticks ?? 0);
        const entry = groups.get(group) ?? { threads: 0, ms: 0, each: [] };
        entry.threads += 1;
        entry.ms += ticksToMs(used);
        entry.each.push(ticksToMs(used));
        groups.set(group, entry);
      }
      return [...groups]
        .map(([name, entry]) => ({ name, ...entry }))
        .filter((entry) => entry.ms > 0)
        .sort((a, b) => b.ms - a.ms);
    },
  };
}
