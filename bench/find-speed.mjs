#!/usr/bin/env node
// How fast the find bar answers a keystroke in the real program: with a
// large generated document open, the time from a key press in the find
// input to the updated match status, and to the frame that shows it.
//
//   node bench/find-speed.mjs [--size 1MB] [--keystrokes 20] [--binary build/quillview]
//
// Keys are real WebDriver key events. The times are taken inside the page
// on its own clock: a capture-phase keydown listener on the window marks
// the press, a MutationObserver on the find bar marks the status change
// (React has committed it to the page), a requestAnimationFrame callback
// queued then marks the start of the frame that paints it, and a task
// queued from that callback marks the end of that frame's work.
// Runs on the current display (run.sh provides a private one).

import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { writeFileSync } from "node:fs";
import { Key } from "../tests/e2e/lib/webdriver.mjs";
import { startApp } from "../tests/e2e/lib/app.mjs";
import { makeHome } from "../tests/e2e/lib/temp-home.mjs";
import { generateDocument, parseSize } from "./generate-document.mjs";
import { formatTable, median, milliseconds } from "./lib/statistics.mjs";

// Typed and then erased again, one key at a time.
const WORDS = ["the reader", "render", "cache", "fix", "table", "node"];

function parseArguments(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const options = {
    size: "1MB",
    keystrokes: 20,
    binary: path.join(here, "..", "build", "quillview"),
  };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--size") options.size = argv[++i];
    else if (argv[i] === "--keystrokes") options.keystrokes = Number(argv[++i]);
    else if (argv[i] === "--binary") options.binary = path.resolve(argv[++i]);
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

// The status the find bar must show for a query just typed: the match
// index goes back to the first match at every change of the query.
function expectedStatus(loweredText, query) {
  if (query === "") return null;
  const needle = query.toLowerCase();
  let count = 0;
  for (
    let hit = loweredText.indexOf(needle);
    hit >= 0;
    hit = loweredText.indexOf(needle, hit + 1)
  ) {
    count += 1;
  }
  return count > 0 ? `1/${count}` : "No results";
}

// Every key of the plan with the status it leads to, and whether that
// status differs from the one before (only those keys are timed).
function keystrokePlan(text, wanted) {
  const lowered = text.toLowerCase();
  const plan = [];
  let query = "";
  let status = null;
  while (plan.filter((step) => step.timed).length < wanted) {
    for (const word of WORDS) {
      const keys = [...word, ...[...word].map(() => Key.Backspace)];
      for (const key of keys) {
        query = key === Key.Backspace ? query.slice(0, -1) : query + key;
        const next = expectedStatus(lowered, query);
        plan.push({ key, query, status: next, timed: next !== status });
        status = next;
      }
    }
  }
  // Ends at the last timed key: dropping keys from the middle would break
  // the queries that follow.
  let timed = 0;
  return plan.slice(0, plan.findIndex((step) => step.timed && (timed += 1) === wanted) + 1);
}

// Installed once the find bar is open; records one entry per keydown.
const PROBE = `
  const probe = { entries: [] };
  window.__findProbe = probe;
  window.addEventListener("keydown", (event) => {
    probe.entries.push({ key: event.key, down: performance.now() });
  }, true);
  const bar = document.querySelector(".search-bar");
  new MutationObserver(() => {
    const entry = probe.entries[probe.entries.length - 1];
    if (!entry || entry.changed !== undefined) return;
    entry.changed = performance.now();
    const status = document.querySelector(".search-status");
    entry.status = status ? status.textContent : null;
    requestAnimationFrame(() => {
      entry.frame = performance.now();
      setTimeout(() => { entry.afterFrame = performance.now(); }, 0);
    });
  }).observe(bar, { childList: true, subtree: true, characterData: true });
`;

// True once the input holds the query and a frame has been drawn since.
const SETTLED = `
  const probe = window.__findProbe;
  const value = document.querySelector(".search-input").value;
  if (value !== arguments[0]) return { value };
  if (probe.settledFor === arguments[0]) return probe.drawn || { drawn: false };
  probe.settledFor = arguments[0];
  probe.drawn = false;
  requestAnimationFrame(() => setTimeout(() => { probe.drawn = true; }, 0));
  return false;
`;

const options = parseArguments(process.argv.slice(2));
const text = generateDocument({ size: parseSize(options.size), seed: 1 });
const plan = keystrokePlan(text, options.keystrokes);

const home = makeHome({ binary: options.binary, prefix: "quillview-bench-" });
// The program opens its welcome document at every start; standing in for
// it, the generated document opens without a file dialog.
writeFileSync(home.welcomeFile, text);
let app;
try {
  app = await startApp({ home, timeout: 120_000 });
  await app.element(".markdown-body > .document-blocks .document-piece > *", {
    timeout: 300_000,
  });
  await app.keys(Key.Control, "f");
  await app.waitFor(
    () => app.execute(`return document.activeElement?.className === "search-input";`),
    {
      message: "the find input to take the focus",
    },
  );
  await app.execute(PROBE);

  const timings = [];
  for (const [index, step] of plan.entries()) {
    await app.keys(step.key);
    if (!step.timed) {
      // A key that leaves the status as it was cannot be timed by it; the
      // next key waits until the page has taken it and drawn a frame since.
      let lastSeen = "";
      const settled = async () => {
        const seen = await app.execute(SETTLED, step.query);
        lastSeen = JSON.stringify(seen);
        return seen === true;
      };
      await app.waitFor(settled, {
        timeout: 60_000,
        interval: 20,
        message: () => `the page to take ${JSON.stringify(step.query)} (${lastSeen})`,
      });
      continue;
    }
    const entry = await app.waitFor(
      () =>
        app.execute(
          `const e = window.__findProbe.entries[${index}]; return e && e.afterFrame !== undefined && e;`,
        ),
      {
        timeout: 60_000,
        interval: 20,
        message: `the status after typing ${JSON.stringify(step.query)}`,
      },
    );
    // A large document shows its first match at once and its count once known ("1/…" before).
    const interim = /\/…$|^…$/.test(entry.status ?? "");
    if (!interim && entry.status !== step.status) {
      throw new Error(
        `after ${JSON.stringify(step.query)} the status was ${entry.status}, not ${step.status}`,
      );
    }
    await app.waitForText(".search-status", (text) => text === step.status, { timeout: 60_000 });
    timings.push({
      status: entry.changed - entry.down,
      frame: entry.frame - entry.down,
      afterFrame: entry.afterFrame - entry.down,
    });
  }
  const entries = await app.execute("return window.__findProbe.entries.length;");
  if (entries !== plan.length)
    throw new Error(`${plan.length} keys sent, ${entries} keydown events seen`);

  const row = (label, select) => {
    const values = timings.map(select);
    return [
      label,
      milliseconds(median(values)),
      milliseconds(Math.min(...values)),
      milliseconds(Math.max(...values)),
    ];
  };
  console.log(
    `Find bar in the program, ${options.size} generated document (seed 1), ` +
      `${timings.length} timed keystrokes of ${plan.length} sent; ` +
      `${os.cpus().length} cores, load average ${os
        .loadavg()
        .map((value) => value.toFixed(1))
        .join(" ")}\n`,
  );
  console.log(
    formatTable(
      ["keydown ->", "Median ms", "Min ms", "Max ms"],
      [
        row("status changed in the page", (timing) => timing.status),
        row("next frame starts", (timing) => timing.frame),
        row("that frame's work done", (timing) => timing.afterFrame),
      ],
    ),
  );
} finally {
  await app?.stop().catch(() => undefined);
  await home.remove();
}
