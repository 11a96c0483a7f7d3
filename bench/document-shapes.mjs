#!/usr/bin/env node
// Opening large documents of every shape in the real reader: one table, one
// list, one quote, one paragraph, one line... (generate-shapes.mjs), each
// beside its floor, the same document as static HTML in the same web view.
//
//   node bench/document-shapes.mjs [--shapes table,list|all] [--sizes 0.5,1,2,5]
//       [--runs 3] [--variants still,end] [--limit 60] [--seed 1]
//       [--copy-plot NAME.png]
//
// Sizes are in megabytes. Every run starts the program afresh, opens the
// folder through the folder dialog and clicks the document's entry, as
// large-documents.mjs does; in the variant "end" the reader holds End from
// the first screen until the document is complete, in "still" nobody
// scrolls. The floor is taken in a fresh program of its own with the same
// folder open, so that a document that did not finish leaves nothing behind
// that slows it. Whatever takes longer than the limit is given as "not
// within N s" and the bench goes on; the remaining runs of that document and
// variant are left out, as they would only wait as long again.

import { copyFileSync, mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { SHAPE_NAMES, generateShape } from "./generate-shapes.mjs";
import { rerunInsideDisplay } from "./lib/inside-display.mjs";
import { sampleMemory } from "./lib/memory-sampler.mjs";
import { AFTER_FULL_MS, ARM_PROBE, DESCRIBE_BODY, readProbe } from "./lib/open-probe.mjs";
import { startPageRenderer } from "./lib/page-render.mjs";
import { writeShapesPlot } from "./lib/shapes-plot.mjs";
import { clickFileItem, showStaticHtml, waitForActiveTab } from "./lib/reader-actions.mjs";
import { formatLoad, formatTable, median, megabytes, milliseconds } from "./lib/statistics.mjs";

rerunInsideDisplay(import.meta.url);

const here = path.dirname(fileURLToPath(import.meta.url));
const repository = path.resolve(here, "..");
const resultsFolder = path.join(here, "results");
process.env.QUILLVIEW_BINARY ??= path.join(repository, "build", "quillview");
const { Key, makeHome, startApp } = await import("../tests/e2e/index.mjs");
const { openFolderThroughDialog } = await import("../tests/e2e/lib/document-actions.mjs");
const { readWholeDocument } = await import("../tests/e2e/lib/large-document.mjs");

const REST_NAME = "rest.md";
const VARIANTS = ["still", "end"];
// A held key repeats about this often.
const KEY_REPEAT_MS = 33;
const POLL_MS = 50;

function parseArguments(argv) {
  const options = {
    shapes: ["table", "list", "quote", "paragraph", "line"],
    sizes: ["0.5", "1", "2", "5"],
    runs: 3,
    variants: VARIANTS,
    limit: 60,
    seed: 1,
    copyPlot: null,
  };
  const list = (value) => value.split(",").filter(Boolean);
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--shapes") options.shapes = argv[++i] === "all" ? SHAPE_NAMES : list(argv[i]);
    else if (argv[i] === "--sizes") options.sizes = list(argv[++i]);
    else if (argv[i] === "--runs") options.runs = Number(argv[++i]);
    else if (argv[i] === "--variants") options.variants = list(argv[++i]);
    else if (argv[i] === "--limit") options.limit = Number(argv[++i]);
    else if (argv[i] === "--seed") options.seed = Number(argv[++i]);
    else if (argv[i] === "--copy-plot") options.copyPlot = argv[++i];
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  if (!(options.runs >= 1)) throw new Error("--runs needs a positive number");
  if (!(options.limit > 0)) throw new Error("--limit needs a positive number of seconds");
  for (const shape of options.shapes) {
    if (!SHAPE_NAMES.includes(shape)) {
      throw new Error(`unknown shape: ${shape} (one of ${SHAPE_NAMES.join(", ")}, or all)`);
    }
  }
  for (const variant of options.variants) {
    if (!VARIANTS.includes(variant)) throw new Error(`unknown variant: ${variant}`);
  }
  for (const size of options.sizes) {
    if (!(Number(size) > 0)) throw new Error(`not a size in megabytes: ${size}`);
  }
  return options;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Settles with `promise`, or with undefined once `ms` have passed. A
// request left behind fails once its program is ended; that failure is
// nobody's to handle.
function within(promise, ms) {
  promise.catch(() => undefined);
  return Promise.race([promise, sleep(ms).then(() => undefined)]);
}

// The program with the document's folder open and the small resting
// document shown, in a fresh home.
async function startWithFolder(document) {
  const home = makeHome({ prefix: "quillview-shapes-" });
  const folder = path.join(home.docs, "bench");
  mkdirSync(folder);
  writeFileSync(path.join(folder, REST_NAME), "# Resting\n\nA small document between runs.\n");
  writeFileSync(path.join(folder, document.name), document.markdown);
  let app;
  try {
    app = await startApp({ home });
    await openFolderThroughDialog(app, folder);
    await clickFileItem(app, REST_NAME);
    await waitForActiveTab(app, REST_NAME);
    return { app, home, pid: await app.pid() };
  } catch (error) {
    await app?.stop().catch(() => undefined);
    await home.remove();
    throw error;
  }
}

// Ends the program even when its page no longer answers: a WebDriver call
// into a busy page may wait for as long as the page is busy.
async function stopProgram({ app, home, pid }) {
  try {
    process.kill(pid, "SIGKILL");
  } catch {
    // Already gone.
  }
  await within(
    app.stop().catch(() => undefined),
    15_000,
  );
  await home.remove();
}

// Half a second of a held End: presses as often as a held key repeats, in
// one request, so that the round trips do not slow the repeat down.
const END_PRESSES_PER_REQUEST = 15;
const holdEnd = (app) =>
  app.session
    .performActions([
      {
        type: "key",
        id: "keyboard",
        actions: Array.from({ length: END_PRESSES_PER_REQUEST }, () => [
          { type: "keyDown", value: Key.End },
          { type: "keyUp", value: Key.End },
          { type: "pause", duration: KEY_REPEAT_MS },
        ]).flat(),
      },
    ])
    .then(() => app.session.releaseActions());

// One opening of the document: the probe's figures, the peak memory, and
// whether it completed (or was shown as text) within the limit.
async function measureOpening(document, variant, limitMs) {
  const program = await startWithFolder(document);
  const { app } = program;
  let memory;
  try {
    await app.execute(ARM_PROBE, document.name, document.shape);
    // How many of the End presses reached the page, to show the variant did
    // what it says.
    await app.execute(`
      window.__endPresses = 0;
      document.addEventListener("keydown", (event) => {
        if (event.key === "End") window.__endPresses += 1;
      }, true);
    `);
    memory = sampleMemory(program.pid);
    const deadline = performance.now() + limitMs;
    await clickFileItem(app, document.name);
    // What the probe holds before the page first answers.
    let probe = {
      clicked: 0,
      firstScreen: null,
      full: null,
      shownAsText: null,
      longestFrameGap: 0,
      longGaps: [],
      framesDone: false,
    };
    // The page answers scripts on the thread that paints, so a page that
    // has not answered for a while has not painted either.
    let answered = performance.now();
    while (performance.now() < deadline) {
      if (probe.full !== null || probe.shownAsText !== null) break;
      if (variant === "end" && probe.firstScreen !== null) {
        await within(holdEnd(app), deadline - performance.now());
      } else {
        await sleep(POLL_MS);
      }
      const read = await within(readProbe(app), Math.max(0, deadline - performance.now()));
      if (read) [probe, answered] = [read, performance.now()];
    }
    const unanswered = performance.now() - answered;
    const peak = memory.stop();
    memory = null;
    if (probe.full !== null) {
      // The frames of the few seconds after complete, nothing else asked of
      // the page meanwhile.
      const watchedUntil = performance.now() + AFTER_FULL_MS + limitMs;
      while (!probe.framesDone && performance.now() < watchedUntil) {
        await sleep(POLL_MS * 4);
        probe = (await within(readProbe(app), watchedUntil - performance.now())) ?? probe;
      }
    }
    const result = {
      variant,
      firstScreen: probe.firstScreen === null ? null : probe.firstScreen - probe.clicked,
      complete: probe.full === null ? null : probe.full - probe.clicked,
      shownAsText: probe.shownAsText === null ? null : probe.shownAsText - probe.clicked,
      frameGap:
        probe.full === null ? Math.max(probe.longestFrameGap, unanswered) : probe.longestFrameGap,
      gapAfter: probe.full !== null && probe.framesDone ? probe.gapAfterFull : null,
      longGaps: probe.longGaps,
      peakPssKb: peak.pssKb,
      checked: null,
      endPresses: (await within(app.execute("return window.__endPresses;"), 5_000)) ?? null,
    };
    if (result.complete !== null && !probe.firstMatches) {
      result.checked = "the first element shown is not the document's first";
    } else if (result.complete !== null) {
      // Outside the timing: every piece brought on screen, its elements
      // counted against the expected number.
      const whole = await within(readWholeDocument(app), limitMs);
      result.checked =
        whole === undefined
          ? "not read within the limit"
          : whole.blocks === document.shape.count
            ? "yes"
            : `${whole.blocks} of ${document.shape.count} elements`;
    } else if (result.shownAsText === null) {
      result.shows = await within(app.execute(DESCRIBE_BODY), 5_000);
    }
    return result;
  } finally {
    memory?.stop();
    await stopProgram(program);
  }
}

// The floor: the document's HTML put into the content area of a fresh
// program with the same folder and resting document open.
async function measureFloor(document, limitMs) {
  const program = await startWithFolder(document);
  try {
    // The wait for the result may itself be held up by the page's layout,
    // so the limit is kept here too.
    const floor = await within(
      showStaticHtml(program.app, document.html, { timeout: limitMs }).catch(() => null),
      limitMs,
    );
    if (!floor) return null;
    for (const key of ["count", "firstText"]) {
      if (floor.shape[key] !== document.shape[key]) {
        throw new Error(`${document.name}: the static HTML shows a different ${key} than expected`);
      }
    }
    return floor.ms;
  } finally {
    await stopProgram(program);
  }
}

const seconds = (ms) => (ms / 1000).toFixed(ms < 10_000 ? 2 : 1);

function describeRun(document, run, floor, limit) {
  const when = (ms) => (ms === null ? `not within ${limit} s` : `${seconds(ms)} s`);
  const shown =
    run.shownAsText !== null
      ? `shown as text after ${seconds(run.shownAsText)} s`
      : `first screen ${when(run.firstScreen)}, complete ${when(run.complete)}`;
  const presses = run.variant === "end" ? `, ${run.endPresses} presses of End` : "";
  return (
    `${document.name} (${run.variant}${presses}): ${shown}, floor ` +
    `${when(floor)}, longest frame gap ${milliseconds(run.frameGap)} ms (after complete ${run.gapAfter === null ? "–" : milliseconds(run.gapAfter)} ms), peak Pss ` +
    `${megabytes(run.peakPssKb)} MB, checked ${run.checked ?? "–"} (load ${formatLoad()}); ` +
    `frame gaps over 100 ms (ms after the click, ms long): ${JSON.stringify(run.longGaps)}` +
    (run.shows ? `; the page shows ${JSON.stringify(run.shows)}` : "")
  );
}

// The median of the runs' values, a missing value (not within the limit)
// counting as longer than any other.
function medianOrNull(values) {
  const middle = median(values.map((value) => value ?? Infinity));
  return Number.isFinite(middle) ? middle : null;
}

function summarise(document, variant, runs, floors) {
  const mine = runs.filter((run) => run.variant === variant);
  const pick = (key) => medianOrNull(mine.map((run) => run[key]));
  const ratios = mine.map((run, index) =>
    run.complete === null || floors[index] == null ? null : run.complete / floors[index],
  );
  return {
    document: document.name,
    shape: document.shapeName,
    megabytes: document.bytes / 1e6,
    bytes: document.bytes,
    variant,
    runs: mine.length,
    firstScreen: pick("firstScreen"),
    complete: pick("complete"),
    shownAsText: mine.every((run) => run.shownAsText !== null) ? pick("shownAsText") : null,
    floor: medianOrNull(floors),
    ratio: medianOrNull(ratios),
    frameGap: median(mine.map((run) => run.frameGap)),
    gapAfter: medianOrNull(mine.map((run) => run.gapAfter)),
    peakPssKb: median(mine.map((run) => run.peakPssKb)),
    checked: mine.every((run) => run.checked === "yes")
      ? "yes"
      : [...new Set(mine.map((run) => run.checked ?? "–"))].join("; "),
    timedOut: mine.some((run) => run.complete === null && run.shownAsText === null),
  };
}

function table(rows, limit) {
  const time = (ms) => (ms === null ? `not within ${limit} s` : seconds(ms));
  return formatTable(
    [
      "document",
      "MB",
      "variant",
      "runs",
      "first screen (s)",
      "complete (s)",
      "floor (s)",
      "complete/floor",
      "longest frame gap (ms)",
      "then (ms)",
      "peak Pss (MB)",
      "checked",
    ],
    rows.map((row) => [
      row.shape,
      row.megabytes.toFixed(2),
      row.variant,
      row.runs,
      row.shownAsText !== null ? "–" : time(row.firstScreen),
      row.shownAsText !== null
        ? `shown as text at ${seconds(row.shownAsText)}`
        : time(row.complete),
      time(row.floor),
      row.ratio === null ? "–" : `${row.ratio.toFixed(2)}×`,
      // Taken until the limit when the document did not complete: a floor.
      `${row.timedOut ? "≥ " : ""}${milliseconds(row.frameGap)}`,
      row.gapAfter === null ? "–" : milliseconds(row.gapAfter),
      `${row.timedOut ? "≥ " : ""}${megabytes(row.peakPssKb)}`,
      row.checked,
    ]),
  );
}

const options = parseArguments(process.argv.slice(2));
const limitMs = options.limit * 1000;
console.error(`load average at the start: ${formatLoad()}`);
const renderer = await startPageRenderer();
const rows = [];
try {
  for (const shapeName of options.shapes) {
    for (const size of options.sizes) {
      const generated = generateShape({
        shape: shapeName,
        size: Number(size) * 1e6,
        seed: options.seed,
        renderUsual: renderer.render,
      });
      const document = {
        ...generated,
        shapeName,
        name: `${shapeName}-${size}MB.md`,
        bytes: Buffer.byteLength(generated.markdown),
      };
      console.error(
        `${document.name}: ${document.bytes} bytes, ${document.shape.count} top-level elements`,
      );
      const runs = [];
      const floors = [];
      const gaveUp = new Set();
      for (let index = 0; index < options.runs; index += 1) {
        const floor = await measureFloor(document, limitMs);
        floors.push(floor);
        for (const variant of options.variants) {
          if (gaveUp.has(variant)) continue;
          const run = await measureOpening(document, variant, limitMs);
          runs.push(run);
          console.error(describeRun(document, run, floor, options.limit));
          if (run.complete === null && run.shownAsText === null) gaveUp.add(variant);
        }
        if (gaveUp.size === options.variants.length) break;
      }
      for (const variant of options.variants) {
        rows.push(summarise(document, variant, runs, floors));
      }
    }
  }
} finally {
  await renderer.close();
}

console.log(
  `Medians (seed ${options.seed}, up to ${options.runs} runs, limit ${options.limit} s):\n`,
);
console.log(table(rows, options.limit));
console.log(
  "\nstill: nobody scrolls; end: the reader holds End from the first screen on. " +
    `then: the longest frame gap in the ${AFTER_FULL_MS / 1000} s after complete. ` +
    "≥: taken until the limit, the document did not complete.",
);
const image = writeShapesPlot(rows, options.limit, resultsFolder);
if (image) {
  console.log(`\nplot: ${path.relative(repository, image)}`);
  if (options.copyPlot) {
    copyFileSync(image, path.join(here, "figures", options.copyPlot));
    console.log(`kept as bench/figures/${options.copyPlot}`);
  }
}
console.log(`load average at the end: ${formatLoad()}`);
