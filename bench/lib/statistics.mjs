// Figures and tables shared by the benchmarks.

import { loadavg } from "node:os";

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// A plain-text table: the first column left-aligned, the others right-aligned.
export function formatTable(header, rows) {
  const cells = [header, ...rows].map((row) => row.map(String));
  const widths = header.map((_, column) => Math.max(...cells.map((row) => row[column].length)));
  const line = (row) =>
    row
      .map((cell, column) =>
        column === 0 ? cell.padEnd(widths[column]) : cell.padStart(widths[column]),
      )
      .join("  ");
  return [
    line(cells[0]),
    widths.map((width) => "-".repeat(width)).join("  "),
    ...cells.slice(1).map(line),
  ].join("\n");
}

export const megabytes = (kilobytes) => (kilobytes / 1024).toFixed(1);
export const milliseconds = (value) => value.toFixed(value < 10 ? 2 : 0);

// Wall-clock figures mean little on a busy machine; the benchmarks print
// how busy it was beside them.
export const formatLoad = () =>
  loadavg()
    .map((n) => n.toFixed(1))
    .join(" ");
