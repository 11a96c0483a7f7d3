#!/usr/bin/env node
// From a second start, `quillview FILE` while a reader runs (what a file
// manager's "Open With" does), to that document on screen in the running
// window; and how long the second process itself lives.
//
//   dbus-run-session -- node bench/handover.mjs [--runs 10] [--binary build/quillview]
//
// "Shown" is read from the screen, as in startup.mjs: the program draws on a
// private Xvfb display that keeps its screen in a file. A first, unmeasured
// run through WebDriver starts the reader with the document named, waits
// until it is on screen and the screen has been still for 2 s, and takes
// that frame as the document's. Each measured run starts the reader as a
// user does (no --automation, so that it owns its name on the session bus),
// waits until its welcome document has settled on screen, then starts the
// program again with the document and ends at the first frame equal to the
// document's. Every run has a fresh home.

import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath } from "node:url";
import { startApp } from "../tests/e2e/lib/app.mjs";
import { makeHome } from "../tests/e2e/lib/temp-home.mjs";
import { startFramebufferDisplay } from "./lib/framebuffer.mjs";
import { endProcessTree } from "./lib/program-tree.mjs";
import { settledFrame, showsFrame } from "./lib/screen-match.mjs";
import { watchScreen } from "./lib/screen-watch.mjs";
import { formatTable, median } from "./lib/statistics.mjs";

const SETTLED_MS = 2_000;
const RUN_TIMEOUT_MS = 60_000;
const DOCUMENT_NAME = "serah-terima.md";
const DOCUMENT_TEXT = `# Serah terima\n\n${"Dokumen yang diserahkan oleh awal kedua. ".repeat(40)}\n`;

function parseArguments(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const options = { runs: 10, binary: path.join(here, "..", "build", "quillview") };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") options.runs = Number(argv[++i]);
    else if (argv[i] === "--binary") options.binary = path.resolve(argv[++i]);
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

function benchHome(binary, display) {
  const home = makeHome({ binary, prefix: "quillview-bench-" });
  home.env.DISPLAY = display;
  const document = path.join(home.docs, DOCUMENT_NAME);
  writeFileSync(document, DOCUMENT_TEXT);
  return { home, document };
}

async function takeDocumentFrame({ binary, screen, display }) {
  const { home, document } = benchHome(binary, display);
  let app;
  try {
    app = await startApp({ home, args: ["--automation", document] });
    await app.waitForText(".tab.active > span", DOCUMENT_NAME, { timeout: 60_000 });
    await app.element(".markdown-body > *", { timeout: 60_000 });
    return await settledFrame(screen, { settledMs: SETTLED_MS });
  } finally {
    await app?.stop().catch(() => undefined);
    await home.remove();
  }
}

async function handoverRun({ binary, screen, display, reference }) {
  const { home, document } = benchHome(binary, display);
  const reader = spawn(home.binary, [], { env: home.env, cwd: home.docs, stdio: "ignore" });
  try {
    await settledFrame(screen, { settledMs: SETTLED_MS });
    const started = performance.now();
    const second = spawn(home.binary, [DOCUMENT_NAME], {
      env: home.env,
      cwd: home.docs,
      stdio: "ignore",
    });
    const secondEnded = new Promise((resolve) =>
      second.once("exit", (code) => resolve({ code, at: performance.now() })),
    );
    const { verdict } = await watchScreen(screen, {
      timeout: RUN_TIMEOUT_MS,
      until: showsFrame(reference),
      onPoll: () => {
        if (reader.exitCode !== null) throw new Error(`the reader exited with ${reader.exitCode}`);
      },
    });
    const ended = await secondEnded;
    if (ended.code !== 0) throw new Error(`the second start ended with ${ended.code}`);
    return { shownMs: verdict.at - started, secondMs: ended.at - started };
  } finally {
    await endProcessTree(reader.pid, home);
  }
}

if (!process.env.DBUS_SESSION_BUS_ADDRESS) {
  console.error("handover.mjs needs a session bus of its own: run it under dbus-run-session");
  process.exit(1);
}
const options = parseArguments(process.argv.slice(2));
const framebuffer = await startFramebufferDisplay();
try {
  const context = {
    binary: options.binary,
    screen: framebuffer.screen,
    display: framebuffer.display,
  };
  const reference = await takeDocumentFrame(context);
  const runs = [];
  for (let run = 0; run < options.runs; run += 1) {
    runs.push(await handoverRun({ ...context, reference }));
    console.error(
      `run ${run + 1}: shown after ${runs.at(-1).shownMs.toFixed(0)} ms, ` +
        `second start ended after ${runs.at(-1).secondMs.toFixed(0)} ms`,
    );
  }
  const ms = (values) => median(values).toFixed(0);
  const load = os
    .loadavg()
    .map((value) => value.toFixed(1))
    .join(" ");
  console.log(
    `QuillView hand-over from a second start, median of ${options.runs} runs; ` +
      `${os.cpus().length} cores, load average ${load}\n`,
  );
  console.log(
    formatTable(
      ["Measure", "Median", "Slowest"],
      [
        [
          "second start -> document shown in the running window (ms)",
          ms(runs.map((run) => run.shownMs)),
          Math.max(...runs.map((run) => run.shownMs)).toFixed(0),
        ],
        [
          "second start -> second process ended (ms)",
          ms(runs.map((run) => run.secondMs)),
          Math.max(...runs.map((run) => run.secondMs)).toFixed(0),
        ],
      ],
    ),
  );
} finally {
  await framebuffer.stop();
}
