// Draws a plot with gnuplot (Debian package gnuplot-nox), which the
// benchmarks need for their figures only: without it they still print
// their tables.

import { spawnSync } from "node:child_process";

/** Runs the script; answers whether the plot was drawn. */
export function runGnuplot(script) {
  const run = spawnSync("gnuplot", [], { input: script, encoding: "utf8" });
  if (run.error || run.status !== 0) {
    console.error(`gnuplot failed: ${run.error?.message ?? run.stderr}`);
    return false;
  }
  return true;
}
