#!/usr/bin/env node
// Start-up time and memory of QuillView: from starting the program to the
// welcome document on screen, and the memory of the program with its web
// view's processes then and after 5 s idle.
//
//   node bench/startup.mjs [--runs 5] [--binary build/quillview] [--save-frame welcome.ppm]
//
// "Shown" is read from the screen itself: the program draws on a private
// Xvfb display that keeps its screen in a file, and the watch polls that
// file every 4 ms. A first, unmeasured run through WebDriver waits until the
// page holds the welcome document and the screen has then been still for
// 2 s, and takes that frame as the welcome document's; every measured run
// ends at the first frame equal to it. The plain runs start the copied
// program directly, without --automation and with nothing running inside
// it, so they time the program as a user starts it.
//
// The same runs are repeated through WebKitWebDriver (the end-to-end
// harness, which starts the program with --automation), timed from the
// program's process start in /proc to the same frame, to show what driving
// the program costs. Each run gets a fresh temporary home, so every start
// is a first start: the welcome file is written and the web-view profile
// created anew.

import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { performance } from "node:perf_hooks";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";
import { startApp } from "../tests/e2e/lib/app.mjs";
import { makeHome } from "../tests/e2e/lib/temp-home.mjs";
import { startFramebufferDisplay } from "./lib/framebuffer.mjs";
import { startSinceBootMs, treeCpuMs, treeMemory, uptimeMs } from "./lib/process-tree.mjs";
import { endProcessTree } from "./lib/program-tree.mjs";
import { settledFrame, showsFrame } from "./lib/screen-match.mjs";
import { toPortablePixmap, watchScreen } from "./lib/screen-watch.mjs";
import { formatTable, median, megabytes } from "./lib/statistics.mjs";

const IDLE_MS = 5_000;
const SETTLED_MS = 2_000;
// Generous: on a loaded machine without a GPU the first paint can take seconds.
const RUN_TIMEOUT_MS = 60_000;

function parseArguments(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const options = {
    runs: 5,
    binary: path.join(here, "..", "build", "quillview"),
    saveFrame: null,
    compositing: true,
  };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") options.runs = Number(argv[++i]);
    else if (argv[i] === "--binary") options.binary = path.resolve(argv[++i]);
    else if (argv[i] === "--save-frame") options.saveFrame = path.resolve(argv[++i]);
    else if (argv[i] === "--no-compositing") options.compositing = false;
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

// Epoch milliseconds at which the process started: its start on the boot
// clock moved onto the wall clock by reading both clocks together.
function processStartEpochMs(pid) {
  const bootToEpoch = Date.now() - uptimeMs();
  return bootToEpoch + startSinceBootMs(pid);
}

const epochOf = (performanceMs) => performance.timeOrigin + performanceMs;

// The welcome document's frame: once the page holds the document, the
// screen as it stands when nothing has changed for SETTLED_MS (late work
// such as a fallback font for the emoji is part of showing it).
async function takeWelcomeFrame({ binary, screen, display, extraEnv }) {
  const home = makeHome({ binary, prefix: "quillview-bench-" });
  Object.assign(home.env, { DISPLAY: display, ...extraEnv });
  let app;
  try {
    app = await startApp({ home });
    await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md", { timeout: 60_000 });
    await app.element(".markdown-body > *", { timeout: 60_000 });
    return await settledFrame(screen, { settledMs: SETTLED_MS });
  } finally {
    await app?.stop().catch(() => undefined);
    await home.remove();
  }
}

async function measureAfterShown(pid) {
  const atShown = { ...treeMemory(pid), cpuMs: treeCpuMs(pid) };
  await sleep(IDLE_MS);
  return { atShown, idle: treeMemory(pid) };
}

async function directRun({ binary, screen, display, extraEnv, reference }) {
  const home = makeHome({ binary, prefix: "quillview-bench-" });
  const started = performance.now();
  const child = spawn(home.binary, [], {
    env: { ...home.env, DISPLAY: display, ...extraEnv },
    stdio: "ignore",
  });
  try {
    const { verdict } = await watchScreen(screen, {
      until: showsFrame(reference),
      timeout: RUN_TIMEOUT_MS,
      onPoll: () => {
        if (child.exitCode !== null) throw new Error(`the program exited with ${child.exitCode}`);
      },
    });
    const memory = await measureAfterShown(child.pid);
    return { shownMs: verdict.at - started, ...memory };
  } finally {
    await endProcessTree(child.pid, home);
  }
}

async function webDriverRun({ binary, screen, display, extraEnv, reference }) {
  const home = makeHome({ binary, prefix: "quillview-bench-" });
  Object.assign(home.env, { DISPLAY: display, ...extraEnv });
  const watch = watchScreen(screen, { until: showsFrame(reference), timeout: RUN_TIMEOUT_MS });
  const requested = performance.now();
  let app;
  try {
    app = await startApp({ home });
    const pid = await app.pid();
    const processStart = processStartEpochMs(pid);
    const { verdict } = await watch;
    const memory = await measureAfterShown(pid);
    const page = await app.execute(`
      const paint = performance.getEntriesByType("paint").find((entry) => entry.name === "first-contentful-paint");
      return { timeOrigin: performance.timeOrigin, firstContentfulPaint: paint ? paint.startTime : null };
    `);
    return {
      shownMs: epochOf(verdict.at) - processStart,
      sessionShownMs: verdict.at - requested,
      pageStartMs: page.timeOrigin - processStart,
      firstContentfulPaintMs: page.firstContentfulPaint,
      ...memory,
    };
  } finally {
    await watch.catch(() => undefined);
    await app?.stop().catch(() => undefined);
    await home.remove();
  }
}

function memoryRows(label, runs) {
  const pick = (select) => megabytes(median(runs.map(select)));
  return [
    [`${label}: Pss sum at shown (MB)`, pick((run) => run.atShown.pssKb)],
    [`${label}: Pss sum after 5 s idle (MB)`, pick((run) => run.idle.pssKb)],
    [`${label}: Rss sum at shown (MB)`, pick((run) => run.atShown.rssKb)],
    [`${label}: Rss sum after 5 s idle (MB)`, pick((run) => run.idle.rssKb)],
  ];
}

function processRows(run) {
  return run.idle.processes.map((process) => [
    `${process.name} (${process.pid === run.idle.processes[0].pid ? "program" : `child of ${process.ppid}`})`,
    megabytes(process.pssKb),
    megabytes(process.rssKb),
  ]);
}

const options = parseArguments(process.argv.slice(2));
const framebuffer = await startFramebufferDisplay();
try {
  const context = {
    binary: options.binary,
    screen: framebuffer.screen,
    display: framebuffer.display,
    // The program composites only when it finds a GPU; this turns
    // compositing off there too.
    extraEnv: options.compositing ? {} : { WEBKIT_DISABLE_COMPOSITING_MODE: "1" },
  };
  // Also warms the file cache, so the measured runs start alike.
  const reference = await takeWelcomeFrame(context);
  if (options.saveFrame)
    writeFileSync(options.saveFrame, toPortablePixmap(framebuffer.screen, reference));

  const direct = [];
  for (let run = 0; run < options.runs; run += 1) {
    direct.push(await directRun({ ...context, reference }));
    console.error(
      `direct run ${run + 1}: welcome shown after ${direct.at(-1).shownMs.toFixed(0)} ms`,
    );
  }
  const driven = [];
  for (let run = 0; run < options.runs; run += 1) {
    driven.push(await webDriverRun({ ...context, reference }));
    console.error(
      `WebDriver run ${run + 1}: welcome shown after ${driven.at(-1).shownMs.toFixed(0)} ms`,
    );
  }

  const ms = (values) => median(values).toFixed(0);
  const load = os
    .loadavg()
    .map((value) => value.toFixed(1))
    .join(" ");
  console.log(
    `QuillView start-up, median of ${options.runs} runs, each with a fresh home; ` +
      `${options.compositing ? "compositing as the program chooses" : "compositing off"}; ` +
      `${os.cpus().length} cores, load average ${load}\n`,
  );
  console.log(
    formatTable(
      ["Measure", "Median"],
      [
        ["direct: start -> welcome shown (ms)", ms(direct.map((run) => run.shownMs))],
        [
          "direct: CPU time of all processes until shown (ms)",
          ms(direct.map((run) => run.atShown.cpuMs)),
        ],
        ...memoryRows("direct", direct),
        ["WebDriver: process start -> welcome shown (ms)", ms(driven.map((run) => run.shownMs))],
        [
          "WebDriver: session request -> welcome shown (ms)",
          ms(driven.map((run) => run.sessionShownMs)),
        ],
        [
          "WebDriver: CPU time of all processes until shown (ms)",
          ms(driven.map((run) => run.atShown.cpuMs)),
        ],
        [
          "WebDriver: process start -> page navigation start (ms)",
          ms(driven.map((run) => run.pageStartMs)),
        ],
        [
          "WebDriver: navigation start -> first contentful paint (ms)",
          ms(
            driven
              .filter((run) => run.firstContentfulPaintMs !== null)
              .map((run) => run.firstContentfulPaintMs),
          ),
        ],
        ...memoryRows("WebDriver", driven),
      ],
    ),
  );
  console.log(`\nProcesses after 5 s idle (last direct run)\n`);
  console.log(formatTable(["Process", "Pss MB", "Rss MB"], processRows(direct.at(-1))));
} catch (error) {
  // What the screen showed instead of the awaited frame.
  if (error.lastFrame && options.saveFrame) {
    writeFileSync(
      `${options.saveFrame}.last.ppm`,
      toPortablePixmap(framebuffer.screen, error.lastFrame),
    );
  }
  throw error;
} finally {
  framebuffer.screen.close();
  await framebuffer.stop();
}
