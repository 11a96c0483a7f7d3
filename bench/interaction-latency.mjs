#!/usr/bin/env node
// How fast the reader answers while a large document is open and complete:
// for each size, a seeded generated document is the welcome document and a
// small one is opened beside it; then, with real keys and clicks, each
// action is timed from the input event to the end of the frame that shows
// its effect:
//
// - a find keystroke (typing and erasing words; the match status changes),
// - a find step (Enter in the find bar; the position changes),
// - the Light and Dark themes chosen from the File menu (the page's theme
//   attribute changes; the click on the menu entry starts the clock),
// - switching back to the large document's tab from the small one,
// - PageDown pressed repeatedly in the document: the longest frame gap.
//
//   node bench/interaction-latency.mjs [--sizes 5MB,20MB] [--repeats 10] [--binary build/quillview]
//
// Inside the page, on its own clock: a capture-phase keydown or pointerdown
// listener marks the input, a MutationObserver the first change that shows
// the effect, a requestAnimationFrame callback queued then the frame that
// paints it and a task queued from there the end of its work. Starts its own
// Xvfb display and session bus.

import { writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startApp } from "../tests/e2e/lib/app.mjs";
import { openDocumentThroughDialog } from "../tests/e2e/lib/document-actions.mjs";
import { makeHome } from "../tests/e2e/lib/temp-home.mjs";
import { menuItem, openMenu, typeKeys } from "../tests/e2e/lib/ui.mjs";
import { Key } from "../tests/e2e/lib/webdriver.mjs";
import { generateDocument, parseSize } from "./generate-document.mjs";
import { rerunInsideDisplay } from "./lib/inside-display.mjs";
import { formatTable, median, milliseconds } from "./lib/statistics.mjs";

rerunInsideDisplay(import.meta.url);

// WebDriver's codes for the keys that the shared table does not name.
const PAGE_DOWN = "\uE00F";
const HOME = "\uE011";

function parseArguments(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const options = {
    sizes: ["5MB", "20MB"],
    repeats: 10,
    binary: path.join(here, "..", "build", "quillview"),
  };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--sizes") options.sizes = argv[++i].split(",");
    else if (argv[i] === "--repeats") options.repeats = Number(argv[++i]);
    else if (argv[i] === "--binary") options.binary = path.resolve(argv[++i]);
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

// Arms one measurement: the next input event starts the clock, the first
// mutation after it for which `effect` (a function body) answers true stops
// it, and the frame that follows is waited for.
const ARM = `
  const effect = new Function(arguments[0]);
  const probe = (window.__latency = { input: null, changed: null, frame: null, done: null });
  const onInput = (event) => {
    if (probe.input === null) probe.input = performance.now();
  };
  window.addEventListener("keydown", onInput, true);
  window.addEventListener("pointerdown", onInput, true);
  const observer = new MutationObserver(() => {
    if (probe.input === null || probe.changed !== null || !effect()) return;
    probe.changed = performance.now();
    observer.disconnect();
    window.removeEventListener("keydown", onInput, true);
    window.removeEventListener("pointerdown", onInput, true);
    requestAnimationFrame(() => {
      probe.frame = performance.now();
      setTimeout(() => { probe.done = performance.now(); }, 0);
    });
  });
  observer.observe(document.documentElement, {
    subtree: true, childList: true, attributes: true, characterData: true,
  });
`;

async function timeAction(app, effect, act) {
  await app.execute(ARM, effect);
  await act();
  const probe = await app.waitFor(
    () => app.execute("const p = window.__latency; return p.done !== null && p;"),
    { timeout: 60_000, interval: 10, message: "the action's effect to be painted" },
  );
  return probe.done - probe.input;
}

const statusIsNot = (status) =>
  `return (document.querySelector(".search-status")?.textContent ?? null) !== ${JSON.stringify(status)};`;
const readStatus = (app) =>
  app.execute(`return document.querySelector(".search-status")?.textContent ?? null;`);

async function findKeystrokes(app, repeats) {
  const times = [];
  const words = ["the reader", "render", "cache", "table"];
  await app.keys(Key.Control, "f");
  await app.waitFor(() => app.execute(`return !!document.querySelector(".search-input");`));
  for (let w = 0; times.length < repeats; w += 1) {
    for (const key of [...words[w % words.length]]) {
      const before = await readStatus(app);
      const time = await timeAction(app, statusIsNot(before), () => app.keys(key)).catch(
        () => null,
      );
      if (time !== null) times.push(time);
      if (times.length >= repeats) break;
    }
    while ((await app.execute(`return document.querySelector(".search-input").value;`)) !== "") {
      await app.keys(Key.Backspace);
    }
  }
  return times;
}

async function findSteps(app, repeats) {
  await typeKeys(app, "the");
  await app.waitFor(async () => /^1\//.test((await readStatus(app)) ?? ""));
  const times = [];
  for (let i = 0; i < repeats; i += 1) {
    const before = await readStatus(app);
    times.push(await timeAction(app, statusIsNot(before), () => app.keys(Key.Enter)));
  }
  await app.keys(Key.Escape);
  return times;
}

async function themes(app, repeats) {
  const times = [];
  for (let i = 0; i < repeats; i += 1) {
    const theme = i % 2 === 0 ? "light" : "dark";
    await openMenu(app, "File");
    const item = await menuItem(app, theme === "light" ? "☀️ Light" : "🌙 Dark");
    times.push(
      await timeAction(
        app,
        `return document.documentElement.dataset.theme === ${JSON.stringify(theme)};`,
        () => app.click(item),
      ),
    );
  }
  return times;
}

const tabByLabel = (app, label) =>
  app.execute(
    `return [...document.querySelectorAll(".tab")].find((t) => t.querySelector("span")?.textContent === arguments[0]) ?? null;`,
    label,
  );

async function tabSwitches(app, repeats, largeLabel, smallLabel) {
  const times = [];
  for (let i = 0; i < repeats; i += 1) {
    await app.click(await tabByLabel(app, smallLabel));
    await app.waitForText(".tab.active > span", smallLabel);
    await new Promise((resolve) => setTimeout(resolve, 300));
    times.push(
      await timeAction(
        app,
        `return document.querySelector(".tab.active > span")?.textContent === ${JSON.stringify(largeLabel)}
           && !!document.querySelector(".content .document-blocks");`,
        async () => app.click(await tabByLabel(app, largeLabel)),
      ),
    );
  }
  return times;
}

const FRAME_GAPS = `
  const gaps = (window.__frameGaps = { last: null, longest: 0, on: true });
  const tick = (time) => {
    if (gaps.last !== null) gaps.longest = Math.max(gaps.longest, time - gaps.last);
    gaps.last = time;
    if (gaps.on) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
`;

async function pageDownGap(app, presses) {
  const content = await app.$(".content");
  await app.click(content);
  await app.keys(Key.Control, HOME);
  await app.execute(FRAME_GAPS);
  for (let i = 0; i < presses; i += 1) await app.keys(PAGE_DOWN);
  await new Promise((resolve) => setTimeout(resolve, 300));
  return app.execute("window.__frameGaps.on = false; return window.__frameGaps.longest;");
}

async function measureSize(options, size) {
  const text = generateDocument({ size: parseSize(size), seed: 1 });
  const home = makeHome({ binary: options.binary, prefix: "quillview-bench-" });
  writeFileSync(home.welcomeFile, text);
  const small = path.join(home.docs, "small.md");
  writeFileSync(small, "# A small document\n\nSome text to switch to.\n");
  let app;
  try {
    app = await startApp({ home, timeout: 120_000 });
    await app.waitFor(
      () =>
        app.execute(
          `return document.querySelector(".document-blocks")?.getAttribute("aria-busy") === "false";`,
        ),
      { timeout: 900_000, interval: 500, message: "the large document complete" },
    );
    await openDocumentThroughDialog(app, small);
    await app.click(await tabByLabel(app, "SELAMAT_DATANG.md"));
    await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
    const results = {
      "find keystroke": await findKeystrokes(app, options.repeats),
      "find step": await findSteps(app, options.repeats),
      "theme (Light, Dark)": await themes(app, options.repeats),
      "tab switch back": await tabSwitches(
        app,
        options.repeats,
        "SELAMAT_DATANG.md",
        "small.md",
      ),
    };
    const gap = await pageDownGap(app, 30);
    return { results, gap };
  } finally {
    await app?.stop().catch(() => undefined);
    await home.remove();
  }
}

const options = parseArguments(process.argv.slice(2));
const rows = [];
for (const size of options.sizes) {
  const { results, gap } = await measureSize(options, size);
  for (const [action, times] of Object.entries(results)) {
    rows.push([`${size} ${action}`, milliseconds(median(times)), milliseconds(Math.max(...times))]);
  }
  rows.push([`${size} PageDown x30, longest frame gap`, milliseconds(gap), ""]);
}
console.log(
  `Latency from input to the painted frame, ${options.repeats} of each; ` +
    `${os.availableParallelism?.() ?? os.cpus().length} processors available\n`,
);
console.log(formatTable(["action", "median ms", "worst ms"], rows));
