#!/usr/bin/env node
// Sums up a log written by with-gc-log.sh, a line for each heap (the page's
// and each worker's, in the order they first collected): how many
// collections and how many of them full, the largest size a collection
// started at, the largest it left, and how the allowance of new memory
// between collections grew, which follows what the heap holds live.
//
//   node bench/gc-log-summary.mjs /tmp/gc.log

import { readFileSync } from "node:fs";

const heaps = new Map();
const heapOf = (id) => {
  if (!heaps.has(id)) heaps.set(id, { collections: 0, full: 0, start: 0, left: 0, allowances: [] });
  return heaps.get(id);
};
const mb = (kb) => Math.round(kb / 1024);
for (const line of readFileSync(process.argv[2], "latin1").split("\n")) {
  const start = /^\[GC<(0x[0-9a-f]+)>: START M (\d+)kb => (\w+), ca=([\d.]+)kb/.exec(line);
  if (start) {
    const heap = heapOf(start[1]);
    heap.collections += 1;
    if (start[3] === "FullCollection") heap.full += 1;
    heap.start = Math.max(heap.start, Number(start[2]));
    const allowance = mb(Number(start[4]));
    if (Math.abs((heap.allowances.at(-1) ?? -2) - allowance) > 1) heap.allowances.push(allowance);
    continue;
  }
  const end = /^\[GC<(0x[0-9a-f]+)>: M .* => (\d+)kb/.exec(line);
  if (end) heapOf(end[1]).left = Math.max(heapOf(end[1]).left, Number(end[2]));
}
for (const [id, heap] of heaps) {
  console.log(
    `${id}: ${heap.collections} collections (${heap.full} full), largest at start ${mb(heap.start)} MB, ` +
      `largest left ${mb(heap.left)} MB, allowance ${heap.allowances.join(" ")} MB`,
  );
}
