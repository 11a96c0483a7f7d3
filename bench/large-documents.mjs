#!/usr/bin/env node
// Opening multi-megabyte documents in the real reader: how soon the first
// screen shows, how long until the whole document is in, how that compares
// with the same web view showing the finished HTML, whether the window keeps
// answering meanwhile and how much memory the program needs for it.
//
//   node bench/large-documents.mjs [--sizes 1,5,20] [--runs 3] [--seed 1]
//
// Sizes are in megabytes. Every run starts the program afresh (the reader
// keeps finished documents for switching back, so a second open in the same
// program would come from that cache), opens the folder through the folder
// dialog and clicks the document's entry; the floor is taken in the same
// program afterwards. Medians of the runs, every run's figures, and a plot
// in bench/results/large-documents.png.

import { spawnSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { generateDocument, parseSize } from "./generate-document.mjs";
import { rerunInsideDisplay } from "./lib/inside-display.mjs";
import { SHOWN_END } from "./lib/document-end.mjs";
import { startPageRenderer } from "./lib/page-render.mjs";
import { treeMemory } from "./lib/process-tree.mjs";
import {
  clickFileItem,
  closeTab,
  showStaticHtml,
  waitForActiveTab,
} from "./lib/reader-actions.mjs";
import { formatTable, median, megabytes, milliseconds } from "./lib/statistics.mjs";

rerunInsideDisplay(import.meta.url);

const here = path.dirname(fileURLToPath(import.meta.url));
const repository = path.resolve(here, "..");
const resultsFolder = path.join(here, "results");
process.env.QUILLVIEW_BINARY ??= path.join(repository, "build", "quillview");
const { makeHome, startApp } = await import("../tests/e2e/index.mjs");
const { openFolderThroughDialog } = await import("../tests/e2e/lib/document-actions.mjs");
const { menuTrigger } = await import("../tests/e2e/lib/ui.mjs");
const { readWholeDocument } = await import("../tests/e2e/lib/large-document.mjs");

const REST_NAME = "rest.md";
const MEMORY_INTERVAL_MS = 250;
const FIRST_SCREEN_TIMEOUT_MS = 10 * 60_000;
const FULL_TIMEOUT_MS = 60 * 60_000;

function parseArguments(argv) {
  const options = { sizes: ["1", "5", "20"], runs: 3, seed: 1 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--sizes") options.sizes = argv[++i].split(",");
    else if (argv[i] === "--runs") options.runs = Number(argv[++i]);
    else if (argv[i] === "--seed") options.seed = Number(argv[++i]);
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  if (!(options.runs >= 1)) throw new Error("--runs needs a positive number");
  return options;
}

// Everything is timed inside the page on its own clock (performance.now()),
// from the click on the folder entry, seen by a capturing listener:
// - opened: the content area first changes with the document's tab active
//   (its text has come over from the host);
// - first screen: a MutationObserver on the content area sees the document's
//   tab active and an element of it inside the visible part of .content; the
//   time is taken two animation frames later, once that frame is painted;
// - full: once every piece is in, .content is scrolled to its end, until the
//   expected last element shows (for the footnote section, its last note);
//   again two frames later. Afterwards, outside the timing, every piece is
//   brought on screen to count the top-level elements against the expected
//   number;
// - the longest interval between animation frames from click to full;
// - the File menu: from the click on its trigger to the paint after the
//   dropdown appeared, and whether the document was still incomplete then.
const ARM_PROBE = `
  const [name, shape] = arguments;
  const shownEnd = ${SHOWN_END};
  const probe = {
    clicked: null, opened: null, firstScreen: null, firstMatches: null, allIn: null, full: null, longestFrameGap: 0,
    commits: 0, menuClicked: null, menuShown: null, menuDuringRender: null, longGaps: [],
  };
  window.__largeBench = probe;
  let complete = false;
  const content = document.querySelector(".content");
  const afterPaint = (record) =>
    requestAnimationFrame(() => requestAnimationFrame(() => record(performance.now())));

  document.addEventListener("click", (event) => {
    const item = event.target.closest(".file-item");
    if (probe.clicked === null && item && item.textContent.endsWith(name)) {
      probe.clicked = performance.now();
    }
    if (probe.clicked !== null && probe.menuClicked === null && event.target.closest(".menu-trigger")) {
      probe.menuClicked = performance.now();
      probe.menuDuringRender = !complete;
    }
  }, true);

  let lastFrame = null;
  const frame = (now) => {
    if (probe.clicked !== null) {
      const since = lastFrame === null ? probe.clicked : Math.max(lastFrame, probe.clicked);
      probe.longestFrameGap = Math.max(probe.longestFrameGap, now - since);
      if (now - since > 100) probe.longGaps.push([Math.round(since - probe.clicked), Math.round(now - since)]);
    }
    lastFrame = now;
    if (probe.full === null) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);

  // The document's elements sit in holders, a piece to each; only those
  // near the screen are filled.
  const visibleChild = (body) => {
    const view = content.getBoundingClientRect();
    for (const holder of body.children) {
      for (const child of holder.children) {
        const box = child.getBoundingClientRect();
        if (box.top >= view.bottom) return null;
        if (box.bottom > view.top && box.height > 0) return child;
      }
    }
    return null;
  };
  let sawFirst = false;
  const observer = new MutationObserver(() => {
    if (probe.clicked === null) return;
    if (document.querySelector(".tab.active > span")?.textContent !== name) return;
    probe.opened ??= performance.now();
    const body = content.querySelector(":scope > .markdown-body > .document-blocks");
    if (!body) return;
    probe.commits += 1;
    if (!sawFirst && visibleChild(body)) {
      sawFirst = true;
      probe.firstMatches = body.firstElementChild.firstElementChild.textContent === shape.firstText;
      afterPaint((now) => (probe.firstScreen = now));
    }
    // Once every piece is in, the reader goes to the end, as often as
    // pieces filled on the way push it further, until the end shows.
    if (!sawFirst || body.getAttribute("aria-busy") !== "false") return;
    probe.allIn ??= performance.now();
    if (shownEnd(body) === shape.endText) {
      complete = true;
      observer.disconnect();
      afterPaint((now) => (probe.full = now));
    } else {
      content.scrollTop = content.scrollHeight;
    }
  });
  observer.observe(content, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ["aria-busy"],
  });

  const menubar = document.querySelector(".menubar");
  const menuObserver = new MutationObserver(() => {
    if (probe.menuClicked === null || !menubar.querySelector(":scope > .menu-dropdown")) return;
    menuObserver.disconnect();
    afterPaint((now) => (probe.menuShown = now));
  });
  menuObserver.observe(menubar, { childList: true });
`;

const readProbe = (app) => app.execute("return window.__largeBench;");

// What the page shows when the full document does not arrive: enough to see
// whether it stalled, or grew past or beside the expected shape.
const DESCRIBE_BODY = `
  const body = document.querySelector(".content > .markdown-body > .document-blocks");
  if (!body) return null;
  return {
    pieces: body.childElementCount,
    busy: body.getAttribute("aria-busy"),
    last: body.lastElementChild?.lastElementChild?.textContent.slice(-80),
  };
`;

// The peak of the program's memory, with every process it started, sampled
// until `stop` is called.
function sampleMemory(pid) {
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

// The File menu is opened while the document is still coming in, timed, and
// closed again with a second click on its trigger.
async function timeFileMenu(app) {
  const trigger = await menuTrigger(app, "File");
  await app.click(trigger);
  const probe = await app.waitFor(
    async () => {
      const current = await readProbe(app);
      return current.menuShown !== null && current;
    },
    { timeout: FIRST_SCREEN_TIMEOUT_MS, interval: 50, message: "the File menu to open" },
  );
  await app.click(trigger);
  await app.waitFor(async () => (await app.$(".menubar > .menu-dropdown")) === null, {
    timeout: FIRST_SCREEN_TIMEOUT_MS,
    message: "the File menu to close",
  });
  return { ms: probe.menuShown - probe.menuClicked, duringRender: probe.menuDuringRender };
}

async function measureRun(document) {
  const home = makeHome({ prefix: "quillview-bench-" });
  let app;
  try {
    const folder = path.join(home.docs, "bench");
    mkdirSync(folder);
    writeFileSync(path.join(folder, REST_NAME), "# Resting\n\nA small document between runs.\n");
    writeFileSync(path.join(folder, document.name), document.text);

    app = await startApp({ home });
    await openFolderThroughDialog(app, folder);
    await clickFileItem(app, REST_NAME);
    await waitForActiveTab(app, REST_NAME);
    const pid = await app.pid();

    await app.execute(ARM_PROBE, document.name, document.shape);
    const memory = sampleMemory(pid);
    let peak;
    let menu;
    try {
      await clickFileItem(app, document.name);
      await app.waitFor(async () => (await readProbe(app)).firstScreen !== null, {
        timeout: FIRST_SCREEN_TIMEOUT_MS,
        interval: 50,
        message: `the first screen of ${document.name}`,
      });
      menu = await timeFileMenu(app);
      await app
        .waitFor(async () => (await readProbe(app)).full !== null, {
          timeout: FULL_TIMEOUT_MS,
          interval: 250,
          message: `all of ${document.name} (${document.shape.count} elements)`,
        })
        .catch(async (error) => {
          error.message += `; the page shows ${JSON.stringify(await app.execute(DESCRIBE_BODY))}`;
          throw error;
        });
    } finally {
      peak = memory.stop();
    }
    const probe = await readProbe(app);
    if (!probe.firstMatches) {
      throw new Error(`${document.name}: the first element shown is not the document's first`);
    }
    const { blocks } = await readWholeDocument(app);
    if (blocks !== document.shape.count) {
      throw new Error(
        `${document.name}: ${blocks} top-level elements, ${document.shape.count} expected`,
      );
    }

    await closeTab(app, document.name, REST_NAME);
    const floor = await showStaticHtml(app, document.html);
    for (const key of ["count", "firstText", "lastText"]) {
      if (floor.shape[key] !== document.shape[key]) {
        throw new Error(`${document.name}: the static HTML shows a different ${key} than expected`);
      }
    }
    return {
      opened: probe.opened - probe.clicked,
      firstScreen: probe.firstScreen - probe.clicked,
      allIn: probe.allIn - probe.clicked,
      full: probe.full - probe.clicked,
      floor: floor.ms,
      frameGap: probe.longestFrameGap,
      longGaps: probe.longGaps,
      peakPssKb: peak.pssKb,
      peakRssKb: peak.rssKb,
      menu: menu.ms,
      menuDuringRender: menu.duringRender,
      commits: probe.commits,
    };
  } finally {
    await app?.stop().catch(() => undefined);
    await home.remove();
  }
}

const seconds = (ms) => (ms / 1000).toFixed(ms < 10_000 ? 2 : 1);
const ratio = (run) => `${(run.full / run.floor).toFixed(1)}×`;
// A menu time taken after the document was complete does not show how the
// window answers while rendering; it is marked.
const menuCell = (run) => `${milliseconds(run.menu)}${run.menuDuringRender ? "" : "*"}`;

function summarise(document, runs) {
  const middle = (key) => median(runs.map((run) => run[key]));
  return {
    size: document.size,
    bytes: document.bytes,
    opened: middle("opened"),
    firstScreen: middle("firstScreen"),
    full: middle("full"),
    floor: middle("floor"),
    frameGap: middle("frameGap"),
    peakPssKb: middle("peakPssKb"),
    peakRssKb: middle("peakRssKb"),
    menu: middle("menu"),
    menuDuringRender: runs.every((run) => run.menuDuringRender),
    fullOverFloor: median(runs.map((run) => run.full / run.floor)),
  };
}

function mediansTable(rows) {
  return formatTable(
    [
      "document",
      "bytes",
      "opened (s)",
      "first screen (s)",
      "full (s)",
      "floor (s)",
      "full/floor",
      "frame gap (ms)",
      "peak Pss (MB)",
      "peak Rss (MB)",
      "File menu (ms)",
    ],
    rows.map((row) => [
      `${row.size} MB`,
      row.bytes,
      seconds(row.opened),
      seconds(row.firstScreen),
      seconds(row.full),
      seconds(row.floor),
      `${row.fullOverFloor.toFixed(1)}×`,
      milliseconds(row.frameGap),
      megabytes(row.peakPssKb),
      megabytes(row.peakRssKb),
      menuCell(row),
    ]),
  );
}

function runsTable(results) {
  return formatTable(
    [
      "document",
      "run",
      "opened (s)",
      "first screen (s)",
      "all in (s)",
      "full (s)",
      "floor (s)",
      "full/floor",
      "frame gap (ms)",
      "peak Pss (MB)",
      "peak Rss (MB)",
      "File menu (ms)",
      "commits",
    ],
    results.flatMap(({ document, runs }) =>
      runs.map((run, index) => [
        `${document.size} MB`,
        index + 1,
        seconds(run.opened),
        seconds(run.firstScreen),
        seconds(run.allIn),
        seconds(run.full),
        seconds(run.floor),
        ratio(run),
        milliseconds(run.frameGap),
        megabytes(run.peakPssKb),
        megabytes(run.peakRssKb),
        menuCell(run),
        run.commits,
      ]),
    ),
  );
}

// Time against document size on a logarithmic time axis: the first screen
// is a fraction of a second where the full render takes minutes.
function writePlot(rows) {
  mkdirSync(resultsFolder, { recursive: true });
  const data = path.join(resultsFolder, "large-documents.dat");
  const image = path.join(resultsFolder, "large-documents.png");
  writeFileSync(
    data,
    [
      "# MB first-screen-s full-s floor-s",
      ...rows.map((row) =>
        [row.bytes / 1e6, row.firstScreen / 1000, row.full / 1000, row.floor / 1000].join(" "),
      ),
    ].join("\n") + "\n",
  );
  const script = [
    "set terminal pngcairo size 900,600",
    `set output ${JSON.stringify(image)}`,
    'set title "Opening a large document in QuillView (medians)"',
    'set xlabel "document size (MB)"',
    'set ylabel "time from the click (s)"',
    "set logscale y",
    "set xrange [0:*]",
    "set key top left",
    "set grid",
    `plot ${JSON.stringify(data)} using 1:3 with linespoints title "fully rendered", \\`,
    `  "" using 1:4 with linespoints title "floor: static HTML", \\`,
    `  "" using 1:2 with linespoints title "first screen"`,
  ].join("\n");
  const run = spawnSync("gnuplot", [], { input: script, encoding: "utf8" });
  if (run.error || run.status !== 0) {
    console.error(`gnuplot failed: ${run.error?.message ?? run.stderr}`);
    return null;
  }
  return image;
}

const formatLoad = () =>
  loadavg()
    .map((n) => n.toFixed(1))
    .join(" ");

const options = parseArguments(process.argv.slice(2));
console.error(`load average at the start: ${formatLoad()}`);
const renderer = await startPageRenderer();
const results = [];
try {
  for (const size of options.sizes) {
    const text = generateDocument({ size: parseSize(`${size}MB`), seed: options.seed });
    const name = `bench-${size}MB.md`;
    const started = performance.now();
    const { html, path: renderPath, shape } = renderer.render(text);
    console.error(
      `${name}: ${text.length} characters, ${shape.count} top-level elements; static HTML ` +
        `(${renderPath}) in Node in ${seconds(performance.now() - started)} s`,
    );
    const document = { size, name, text, html, shape, bytes: Buffer.byteLength(text) };
    const runs = [];
    for (let run = 0; run < options.runs; run += 1) {
      runs.push(await measureRun(document));
      const last = runs.at(-1);
      console.error(
        `${name} run ${run + 1}: first screen ${seconds(last.firstScreen)} s, full ` +
          `${seconds(last.full)} s, floor ${seconds(last.floor)} s, peak Pss ` +
          `${megabytes(last.peakPssKb)} MB (load ${formatLoad()}); frame gaps over 100 ms ` +
          `(ms after the click, ms long): ${JSON.stringify(last.longGaps)}`,
      );
    }
    results.push({ document: { size, bytes: document.bytes }, runs });
  }
} finally {
  await renderer.close();
}

const rows = results.map(({ document, runs }) => summarise(document, runs));
console.log(`Medians of ${options.runs} runs (seed ${options.seed}):\n`);
console.log(mediansTable(rows));
console.log("\nEvery run:\n");
console.log(runsTable(results));
console.log(
  "\n* the File menu opened after the document was complete, so it does not show responsiveness during rendering",
);
const image = writePlot(rows);
if (image) console.log(`\nplot: ${path.relative(repository, image)}`);
// Wall-clock figures mean little on a busy machine; say how busy it was.
console.log(`load average at the end: ${formatLoad()}`);
