// The shapes bench's plot: one line for each shape of document.

import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { runGnuplot } from "./gnuplot.mjs";

// Complete time and the longest frame gap against size, a line for each
// shape, nobody scrolling; a document that did not complete is drawn at the
// limit, one shown as text not at all; the frame gap only of documents
// that completed.
export function writeShapesPlot(rows, limit, resultsFolder) {
  mkdirSync(resultsFolder, { recursive: true });
  const data = path.join(resultsFolder, "document-shapes.dat");
  const image = path.join(resultsFolder, "document-shapes.png");
  const variant = rows.some((row) => row.variant === "still") ? "still" : rows[0].variant;
  const shapes = [...new Set(rows.map((row) => row.shape))];
  const blocks = shapes.map((shape) =>
    [
      `# ${shape}: MB complete-s floor-s frame-gap-ms`,
      ...rows
        .filter((row) => row.shape === shape && row.variant === variant)
        .map((row) =>
          [
            row.megabytes,
            row.shownAsText !== null ? "?" : (row.complete ?? limit * 1000) / 1000,
            (row.floor ?? limit * 1000) / 1000,
            row.complete === null ? "?" : row.frameGap,
          ].join(" "),
        ),
    ].join("\n"),
  );
  writeFileSync(data, blocks.join("\n\n\n") + "\n");
  const plots = (column) =>
    shapes
      .map(
        (shape, index) =>
          `${index === 0 ? JSON.stringify(data) : '""'} index ${index} using 1:${column} with linespoints title ${JSON.stringify(shape)}`,
      )
      .join(", \\\n  ");
  // A panel without a single point would fail the whole plot.
  const values = blocks.flatMap((block) =>
    block
      .split("\n")
      .slice(1)
      .map((line) => line.split(" ")),
  );
  const panels = [
    [2, `Complete, from the click (s; ${limit} s: not within)`, "s"],
    [4, "Longest frame gap from the click to complete (ms)", "ms"],
  ].filter(([column]) => values.some((line) => line[column - 1] !== "?"));
  if (panels.length === 0) return null;
  const script = [
    `set terminal pngcairo size ${600 * panels.length},560`,
    `set output ${JSON.stringify(image)}`,
    `set multiplot layout 1,${panels.length}`,
    'set datafile missing "?"',
    "set logscale y",
    "set xrange [0:*]",
    "set grid",
    "set key top left",
    'set xlabel "document size (MB)"',
    ...panels.flatMap(([column, title, unit]) => [
      `set title ${JSON.stringify(title)}`,
      `set ylabel ${JSON.stringify(unit)}`,
      `plot ${plots(column)}`,
    ]),
    "unset multiplot",
  ].join("\n");
  return runGnuplot(script) ? image : null;
}
