#!/usr/bin/env node
// Opening multi-megabyte documents in the real reader: how soon the first
// screen shows, how long until the whole document is in, how that compares
// with the same web view showing the finished HTML, whether the window keeps
// answering meanwhile and how much memory the program needs for it.
//
//   node bench/large-documents.mjs [--sizes 1,5,20] [--runs 3] [--seed 1] [--threads]
//
// Sizes are in megabytes. Every run starts the program afresh (the reader
// keeps finished documents for switching back, so a second open in the same
// program would come from that cache), opens the folder through the folder
// dialog and clicks the document's entry; the floor is taken in the same
// program afterwards. Medians of the runs, every run's figures, and a plot
// in bench/results/large-documents.png. The CPU time is what the program's
// processes used from the click to the whole document shown, and the page
// thread's part of it: on a shared machine it moves far less between runs
// than the times on the clock. --threads also prints each run's CPU time by
// thread of the web process (the page, the workers, the script compilers, the
// collector).

import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { generateDocument, parseSize } from "./generate-document.mjs";
import { runGnuplot } from "./lib/gnuplot.mjs";
import { rerunInsideDisplay } from "./lib/inside-display.mjs";
import { sampleMemory } from "./lib/memory-sampler.mjs";
import { sampleThreadCpu } from "./lib/thread-cpu.mjs";
import { treeCpuMs, webCpuMs } from "./lib/process-tree.mjs";
import { ARM_PROBE, DESCRIBE_BODY, readProbe } from "./lib/open-probe.mjs";
import { startPageRenderer } from "./lib/page-render.mjs";
import {
  clickFileItem,
  closeTab,
  showStaticHtml,
  waitForActiveTab,
} from "./lib/reader-actions.mjs";
import { formatLoad, formatTable, median, megabytes, milliseconds } from "./lib/statistics.mjs";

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
const FIRST_SCREEN_TIMEOUT_MS = 10 * 60_000;
const FULL_TIMEOUT_MS = 60 * 60_000;

function parseArguments(argv) {
  const options = { sizes: ["1", "5", "20"], runs: 3, seed: 1 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--sizes") options.sizes = argv[++i].split(",");
    else if (argv[i] === "--runs") options.runs = Number(argv[++i]);
    else if (argv[i] === "--seed") options.seed = Number(argv[++i]);
    else if (argv[i] === "--threads") options.threads = true;
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  if (!(options.runs >= 1)) throw new Error("--runs needs a positive number");
  return options;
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
    const threads = options.threads ? sampleThreadCpu(pid) : null;
    let peak;
    let menu;
    let cpuMs;
    let threadCpu;
    let pageCpuMs;
    let webProcessCpuMs;
    const cpuBefore = treeCpuMs(pid);
    const webCpuBefore = webCpuMs(pid);
    const pageCpuBefore = webCpuMs(pid, { pageThread: true });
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
      cpuMs = treeCpuMs(pid) - cpuBefore;
      webProcessCpuMs = webCpuMs(pid) - webCpuBefore;
      pageCpuMs = webCpuMs(pid, { pageThread: true }) - pageCpuBefore;
    } finally {
      peak = memory.stop();
      threadCpu = threads?.stop();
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
      cpuMs,
      webProcessCpuMs,
      pageCpuMs,
      threadCpu,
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
    cpuMs: middle("cpuMs"),
    pageCpuMs: middle("pageCpuMs"),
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
      "CPU (s)",
      "page thread (s)",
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
      seconds(row.cpuMs),
      seconds(row.pageCpuMs),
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
      "CPU (s)",
      "page thread (s)",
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
        seconds(run.cpuMs),
        seconds(run.pageCpuMs),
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
  return runGnuplot(script) ? image : null;
}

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
          `${seconds(last.full)} s, floor ${seconds(last.floor)} s, CPU ${seconds(last.cpuMs)} s ` +
          `(web process ${seconds(last.webProcessCpuMs)} s, its page thread ` +
          `${seconds(last.pageCpuMs)} s), peak Pss ` +
          `${megabytes(last.peakPssKb)} MB (load ${formatLoad()}); frame gaps over 100 ms ` +
          `(ms after the click, ms long): ${JSON.stringify(last.longGaps)}`,
      );
      if (last.threadCpu) {
        const groups = last.threadCpu.map(
          ({ name, ms, each }) =>
            `${name} ${seconds(ms)} s (${each
              .filter((used) => used > 0)
              .sort((a, b) => b - a)
              .map(seconds)
              .join(" ")})`,
        );
        console.error(`${name} run ${run + 1}: web process threads: ${groups.join(", ")}`);
      }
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
