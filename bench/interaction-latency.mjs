#!/usr/bin/env node
// How fast the reader answers while a large document is open and complete:
// for each size, a seeded generated document is the welcome document and a
// small one is opened beside it; then, with real keys and clicks, each
// action is timed from the input event to the end of the frame that shows
// its effect:
//
// - a find keystroke (typing and erasing words; the match status changes),
//   to its first effect and to the count shown, and the longest frame gap
//   from the key to the count (the count must not hold the page),
// - a find step (Enter in the find bar; the position changes),
// - the Light and Dark themes chosen from the File menu (the page's theme
//   attribute changes; the click on the menu entry starts the clock),
// - switching back to the large document's tab from the small one,
// - PageDown pressed repeatedly in the document: the longest frame gap.
//
//   node bench/interaction-latency.mjs [--sizes 5MB,20MB] [--repeats 10] [--only find,tab] [--binary build/quillview]
//
// --only keeps the actions whose names hold one of the given words: "find",
// "theme", "tab", "PageDown" (all when not given).
//
// Inside the page, on its own clock: a capture-phase keydown or pointerdown
// listener marks the input, a MutationObserver the first change that shows
// the effect, a requestAnimationFrame callback queued then the frame that
// paints it and a task queued from there the end of its work. Starts its own
// Xvfb display and session bus.

import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { menuItem, openMenu, typeKeys } from "../tests/e2e/lib/ui.mjs";
import { Key } from "../tests/e2e/lib/webdriver.mjs";
import { rerunInsideDisplay } from "./lib/inside-display.mjs";
import { startLargeBesideSmall } from "./lib/large-beside-small.mjs";
import { formatTable, median, milliseconds } from "./lib/statistics.mjs";

rerunInsideDisplay(import.meta.url);

// WebDriver's codes for the keys that the shared table does not name.
const PAGE_DOWN = "\uE00F";

function parseArguments(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const options = {
    sizes: ["5MB", "20MB"],
    repeats: 10,
    only: null,
    binary: path.join(here, "..", "build", "quillview"),
  };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--sizes") options.sizes = argv[++i].split(",");
    else if (argv[i] === "--repeats") options.repeats = Number(argv[++i]);
    else if (argv[i] === "--only") options.only = argv[++i].split(",");
    else if (argv[i] === "--binary") options.binary = path.resolve(argv[++i]);
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

// Keeps the longest gap between two frames in `window.__frameGaps` until its
// `on` is set false.
const FRAME_GAPS = `
  const gaps = (window.__frameGaps = { last: null, longest: 0, on: true });
  const tick = (time) => {
    if (gaps.last !== null) gaps.longest = Math.max(gaps.longest, time - gaps.last);
    gaps.last = time;
    if (gaps.on) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
`;

// Arms one measurement: the next input event starts the clock, the first
// mutation after it for which `effect` (a function body) answers true marks
// the effect, and the frame that follows is waited for; the same for
// `settled` (the effect complete, e.g. the count after the first match),
// which is `effect` when not given.
// Effects are named, not written as code: the page's policy allows no
// evaluated strings.
const ARM = `
  const holds = (test) => {
    if (test === null) return null;
    const status = () => document.querySelector(".search-status")?.textContent ?? null;
    switch (test.kind) {
      case "status is": return status() === test.value;
      case "status is not": return status() !== test.value;
      case "theme": return document.documentElement.dataset.theme === test.value;
      case "tab shown":
        return document.querySelector(".tab.active > span")?.textContent === test.value
          && !!document.querySelector("#markdown-content > .document-blocks")?.checkVisibility();
      default: throw new Error("unknown effect " + test.kind);
    }
  };
  const effect = () => holds(arguments[0]);
  const settled = () => holds(arguments[1]) ?? effect();
  const probe = (window.__latency = { input: null, shown: null, done: null });
  // Frame gaps until the settled effect: the longest time the page went
  // without painting while it answered.
  ${FRAME_GAPS}
  const onInput = (event) => {
    if (probe.input === null) probe.input = performance.now();
  };
  window.addEventListener("keydown", onInput, true);
  window.addEventListener("pointerdown", onInput, true);
  const painted = (mark) =>
    requestAnimationFrame(() => setTimeout(() => {
      probe[mark] = performance.now();
      if (mark === "done") window.__frameGaps.on = false;
    }, 0));
  let sawEffect = false;
  let sawSettled = false;
  const observer = new MutationObserver(() => {
    if (probe.input === null) return;
    if (!sawEffect && effect()) { sawEffect = true; painted("shown"); }
    if (sawEffect && !sawSettled && settled()) {
      sawSettled = true;
      observer.disconnect();
      window.removeEventListener("keydown", onInput, true);
      window.removeEventListener("pointerdown", onInput, true);
      painted("done");
    }
  });
  observer.observe(document.documentElement, {
    subtree: true, childList: true, attributes: true, characterData: true,
  });
`;

// How long an action may take before the bench gives up on it with an error.
const ACTION_TIMEOUT_MS = 30_000;

async function timeAction(app, what, { effect, settled }, act) {
  await app.execute(ARM, effect, settled ?? null);
  await act();
  const probe = await app.waitFor(
    () =>
      app.execute(
        "const p = window.__latency; return p.done !== null && p.shown !== null && { ...p, longestGap: window.__frameGaps.longest };",
      ),
    {
      timeout: ACTION_TIMEOUT_MS,
      interval: 10,
      message: `${what} to be painted`,
    },
  );
  return {
    shown: probe.shown - probe.input,
    done: probe.done - probe.input,
    longestGap: probe.longestGap,
  };
}

const readStatus = (app) =>
  app.execute(
    `return document.querySelector(".search-status")?.textContent ?? null;`,
  );
const statusIs = (value) => ({ kind: "status is", value });
const statusIsNot = (value) => ({ kind: "status is not", value });

// The status the find bar shows for a query once its count is known: its own
// rule (lower-cased, overlapping matches, the first match current).
function expectedStatus(lowered, query) {
  if (query === "") return null;
  const needle = query.toLowerCase();
  let count = 0;
  for (
    let hit = lowered.indexOf(needle);
    hit >= 0;
    hit = lowered.indexOf(needle, hit + 1)
  ) {
    count += 1;
  }
  return count > 0 ? `1/${count}` : "No results";
}

const inputValue = (app) =>
  app.execute(`return document.querySelector(".search-input")?.value ?? null;`);

async function waitForQuery(app, query, status) {
  await app.waitFor(
    async () =>
      (await inputValue(app)) === query && (await readStatus(app)) === status,
    {
      timeout: ACTION_TIMEOUT_MS,
      message: `the find bar to show ${status} for "${query}"`,
    },
  );
}

// Each key that changes the count is timed: to its first painted effect
// (the status changes) and to the count shown. Keys that leave the count as
// it was are sent and waited for, untimed.
async function findKeystrokes(app, repeats, text) {
  const first = [];
  const counted = [];
  const gaps = [];
  const lowered = text.toLowerCase();
  const words = ["the reader", "render", "cache", "table"];
  await app.keys(Key.Control, "f");
  await app.waitFor(() =>
    app.execute(`return !!document.querySelector(".search-input");`),
  );
  await app.waitFor(
    () =>
      app.execute(
        `return document.activeElement?.classList.contains("search-input");`,
      ),
    { message: "the find input to take the focus" },
  );
  for (let w = 0; first.length < repeats; w += 1) {
    const word = words[w % words.length];
    let status = null;
    for (let i = 1; i <= word.length && first.length < repeats; i += 1) {
      const query = word.slice(0, i);
      const next = expectedStatus(lowered, query);
      if (next === status) {
        await app.keys(query.at(-1));
      } else {
        const time = await timeAction(
          app,
          `the find bar's answer to "${query}"`,
          { effect: statusIsNot(status), settled: statusIs(next) },
          () => app.keys(query.at(-1)),
        );
        first.push(time.shown);
        counted.push(time.done);
        gaps.push(time.longestGap);
      }
      await waitForQuery(app, query, next);
      status = next;
    }
    const typed = await inputValue(app);
    for (let i = 0; i < typed.length; i += 1) await app.keys(Key.Backspace);
    await waitForQuery(app, "", null);
  }
  return { first, counted, gaps };
}

async function findSteps(app, repeats, text) {
  const lowered = text.toLowerCase();
  await typeKeys(app, "the");
  const status = expectedStatus(lowered, "the");
  await waitForQuery(app, "the", status);
  const count = Number(status.split("/")[1]);
  const times = [];
  for (let i = 0; i < repeats; i += 1) {
    const next = `${((i + 1) % count) + 1}/${count}`;
    const time = await timeAction(
      app,
      "a find step",
      { effect: statusIs(next) },
      () => app.keys(Key.Enter),
    );
    times.push(time.done);
  }
  await app.keys(Key.Escape);
  return times;
}

async function theme(app, repeats, name, label) {
  const times = [];
  for (let i = 0; i < repeats; i += 1) {
    // The other theme first, untimed, so that every timed click changes it.
    const other =
      name === "light" ? ["dark", "🌙 Dark"] : ["light", "☀️ Light"];
    for (const [wanted, entry, timed] of [
      [...other, false],
      [name, label, true],
    ]) {
      await openMenu(app, "File");
      const item = await menuItem(app, entry);
      const effect = { kind: "theme", value: wanted };
      if (timed) {
        times.push(
          (
            await timeAction(app, `the ${name} theme`, { effect }, () =>
              app.click(item),
            )
          ).done,
        );
      } else {
        await app.click(item);
        await app.waitFor(
          () =>
            app.execute(
              "return document.documentElement.dataset.theme === arguments[0];",
              wanted,
            ),
          { message: `the ${wanted} theme` },
        );
      }
    }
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
    // The large document's own blocks shown in the content element, not a kept view of it.
    const effect = { kind: "tab shown", value: largeLabel };
    const time = await timeAction(
      app,
      "the switch back to the large document",
      { effect },
      async () => app.click(await tabByLabel(app, largeLabel)),
    );
    times.push(time.done);
  }
  return times;
}

// The longest frame gap while PageDown is pressed `presses` times from the top, once per repeat.
async function pageDownGaps(app, repeats, presses) {
  const gaps = [];
  const content = await app.$(".content");
  await app.click(content);
  for (let i = 0; i < repeats; i += 1) {
    // Back to the top between repeats; only the presses are measured.
    await app.execute(`document.querySelector(".content").scrollTop = 0;`);
    await new Promise((resolve) => setTimeout(resolve, 300));
    await app.execute(FRAME_GAPS);
    for (let p = 0; p < presses; p += 1) await app.keys(PAGE_DOWN);
    await new Promise((resolve) => setTimeout(resolve, 300));
    gaps.push(
      await app.execute(
        "window.__frameGaps.on = false; return window.__frameGaps.longest;",
      ),
    );
  }
  return gaps;
}

async function measureSize(options, size) {
  const { app, text, stop } = await startLargeBesideSmall({ size, binary: options.binary });
  try {
    await app.click(await tabByLabel(app, "SELAMAT_DATANG.md"));
    await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
    const wanted = (action) =>
      options.only === null ||
      options.only.some((word) => action.includes(word));
    const results = {};
    // In this order: the find steps follow the keystrokes' find bar.
    if (wanted("find")) {
      const keystrokes = await findKeystrokes(app, options.repeats, text);
      results["find keystroke, first effect"] = keystrokes.first;
      results["find keystroke, count shown"] = keystrokes.counted;
      results["find keystroke, longest frame gap until counted"] = keystrokes.gaps;
      results["find step"] = await findSteps(app, options.repeats, text);
    }
    if (wanted("theme")) {
      results["Light theme"] = await theme(
        app,
        options.repeats,
        "light",
        "☀️ Light",
      );
      results["Dark theme"] = await theme(
        app,
        options.repeats,
        "dark",
        "🌙 Dark",
      );
    }
    if (wanted("tab")) {
      results["tab switch back"] = await tabSwitches(
        app,
        options.repeats,
        "SELAMAT_DATANG.md",
        "small.md",
      );
    }
    if (wanted("PageDown")) {
      results["PageDown x30, longest frame gap"] = await pageDownGaps(
        app,
        options.repeats,
        30,
      );
    }
    return results;
  } finally {
    await stop();
  }
}

const options = parseArguments(process.argv.slice(2));
const rows = [];
for (const size of options.sizes) {
  const results = await measureSize(options, size);
  for (const [action, times] of Object.entries(results)) {
    rows.push([
      `${size} ${action}`,
      milliseconds(median(times)),
      milliseconds(Math.max(...times)),
    ]);
    console.error(`${size} ${action}: ${times.map(milliseconds).join(", ")}`);
  }
}
console.log(
  `Latency from input to the painted frame, ${options.repeats} of each; ` +
    `${os.availableParallelism?.() ?? os.cpus().length} processors available\n`,
);
console.log(formatTable(["action", "median ms", "worst ms"], rows));
