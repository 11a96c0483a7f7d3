#!/usr/bin/env node
// How fast a large folder lists in the real program: for folders of the given
// sizes (one entry in eleven is not Markdown), the time from the folder
// dialog's answer to the first frame that shows the list, the longest frame
// gap from then until a second after, and the longest gap while the list is
// scrolled from top to bottom by the wheel.
//
//   node bench/folder-listing.mjs [--entries 1000,20000,100000] [--runs 3] [--binary build/quillview]
//
// Times are taken in the page on its own clock: a MutationObserver marks the
// folder label's arrival (the page has the dialog's answer), a second mark
// the first list entry, and a requestAnimationFrame callback after that the
// frame that paints it. A requestAnimationFrame loop records every gap
// between frames. Runs on a private display (started when there is none).

import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startApp } from "../tests/e2e/lib/app.mjs";
import { openFolderThroughDialog } from "../tests/e2e/lib/document-actions.mjs";
import { makeHome } from "../tests/e2e/lib/temp-home.mjs";
import { wheelToEnd } from "../tests/e2e/lib/ui.mjs";
import { rerunInsideDisplay } from "./lib/inside-display.mjs";
import { formatTable, median, milliseconds } from "./lib/statistics.mjs";

rerunInsideDisplay(import.meta.url);

function parseArguments(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const options = {
    entries: [1000, 20000, 100000],
    runs: 3,
    binary: path.join(here, "..", "build", "quillview"),
  };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--entries") options.entries = argv[++i].split(",").map(Number);
    else if (argv[i] === "--runs") options.runs = Number(argv[++i]);
    else if (argv[i] === "--binary") options.binary = path.resolve(argv[++i]);
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

function makeFolder(parent, entries) {
  const folder = path.join(parent, `folder-${entries}`);
  mkdirSync(folder, { recursive: true });
  for (let i = 0; i < entries; i += 1) {
    const name =
      i % 11 === 10 ? `asset-${i}.png` : `note-${String(i).padStart(6, "0")} of the archive.md`;
    writeFileSync(path.join(folder, name), "");
  }
  return folder;
}

const RECORD = `
  const bench = (window.__folderBench = { label: null, firstEntry: null, shown: null, frames: [] });
  const tick = (time) => { bench.frames.push(time); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  new MutationObserver((_, observer) => {
    const now = performance.now();
    if (bench.label === null && document.querySelector(".folder-label")) bench.label = now;
    if (bench.firstEntry === null && document.querySelector(".file-item")) {
      bench.firstEntry = now;
      observer.disconnect();
      requestAnimationFrame(() => { bench.shown = performance.now(); });
    }
  }).observe(document.body, { childList: true, subtree: true });
`;

const longestGap = (frames, from, to) => {
  let longest = 0;
  for (let i = 1; i < frames.length; i += 1) {
    if (frames[i] < from || frames[i - 1] > to) continue;
    longest = Math.max(longest, frames[i] - frames[i - 1]);
  }
  return longest;
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Steps that cross the whole list, whatever its length.
const WHEEL_STEPS = 50;

// Wheel steps over the sidebar until its list is at the end.
async function scrollListToEnd(app) {
  const height = await app.execute(`return document.querySelector(".sidebar").scrollHeight;`);
  const start = await app.execute("return performance.now();");
  await wheelToEnd(app, ".sidebar", {
    deltaY: Math.max(4000, Math.ceil(height / WHEEL_STEPS)),
    timeout: 120_000,
  });
  await sleep(300);
  const end = await app.execute("return performance.now();");
  return { start, end };
}

async function measure(binary, folder) {
  const home = makeHome({ binary });
  const app = await startApp({ home });
  try {
    await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
    await app.execute(RECORD);
    await openFolderThroughDialog(app, folder);
    await app.waitFor(() => app.execute("return window.__folderBench.shown;"), {
      timeout: 120_000,
      message: "the list to be shown",
    });
    await sleep(1000);
    const bench = await app.execute("return window.__folderBench;");
    const scrolled = await scrollListToEnd(app);
    const frames = await app.execute("return window.__folderBench.frames;");
    return {
      shownMs: bench.shown - bench.label,
      toEntryMs: bench.firstEntry - bench.label,
      gapMs: longestGap(bench.frames, bench.label, bench.shown + 1000),
      scrollGapMs: longestGap(frames, scrolled.start, scrolled.end),
    };
  } finally {
    await app.stop();
    await home.remove();
  }
}

const options = parseArguments(process.argv.slice(2));
const scratch = path.join(process.env.TMPDIR ?? "/tmp", `quillview-folders-${process.pid}`);
const rows = [];
try {
  for (const entries of options.entries) {
    const folder = makeFolder(scratch, entries);
    const runs = [];
    for (let run = 0; run < options.runs; run += 1) {
      runs.push(await measure(options.binary, folder));
      const last = runs.at(-1);
      console.error(
        `${entries} entries, run ${run + 1}: shown ${milliseconds(last.shownMs)} ms, ` +
          `(entries in page after ${milliseconds(last.toEntryMs)} ms), gap ${milliseconds(last.gapMs)} ms, scrolling gap ${milliseconds(last.scrollGapMs)} ms`,
      );
    }
    const worst = (key) => Math.max(...runs.map((r) => r[key]));
    rows.push([
      String(entries),
      milliseconds(median(runs.map((r) => r.shownMs))),
      milliseconds(worst("shownMs")),
      milliseconds(median(runs.map((r) => r.gapMs))),
      milliseconds(worst("gapMs")),
      milliseconds(worst("scrollGapMs")),
    ]);
  }
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
console.log(
  formatTable(
    [
      "entries",
      "shown (ms, median)",
      "shown (ms, worst)",
      "longest gap (ms, median)",
      "longest gap (ms, worst)",
      "scrolling gap (ms, worst)",
    ],
    rows,
  ),
);
