// The find bar in the real program, driven with real keys: counting,
// stepping with wrap-around, the scroll that brings each match into view and
// the marks on the matches shown.

import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { test } from "node:test";
import { Key, fixture, sleep } from "./index.mjs";
import { waitUntilInView } from "./lib/places.mjs";
import {
  activeElementClass,
  maxScrollTop,
  scrollTop,
  tabCloseButton,
  typeKeys,
  waitForTextContent,
} from "./lib/ui.mjs";

const WELCOME = "SELAMAT_DATANG.md";
const MARKED_LINES = [30, 90, 150]; // one-based lines holding "Kompas"

// A long document with "aaaa" on line 3 (the only doubled a) and "Kompas" on each marked line,
// every other line a paragraph of its own so that the view scrolls far.
function findFixture() {
  const lines = ["# Dokumen pencarian", "", "aaaa"];
  while (lines.length < 400) {
    const number = lines.length + 1;
    if (MARKED_LINES.includes(number)) lines.push(`Baris ${number} memuat Kompas.`);
    else lines.push(number % 2 === 0 ? "" : `Isi teks nomor ${number}.`);
  }
  return lines.join("\n") + "\n";
}

const matchOffset = (line) => Math.max(0, (line - 4) * 24);

// The shown text of the match on a marked line, as page script.
const markedMatch = (line) => `(() => {
  const paragraph = [...document.querySelectorAll(".markdown-body p")]
    .find((p) => p.textContent.includes("Baris ${line} memuat Kompas."));
  if (!paragraph) return null;
  const range = document.createRange();
  const text = paragraph.firstChild;
  const start = text.data.indexOf("Baris ${line} memuat Kompas.") + "Baris ${line} memuat ".length;
  range.setStart(text, start);
  range.setEnd(text, start + "Kompas".length);
  return range;
})()`;

// The current match in view, a line or more below its top edge.
async function waitForMatchInView(app, line) {
  const place = await waitUntilInView(app, markedMatch(line), `the match on line ${line}`);
  assert.ok(place.top >= 20, `a line or more above the match stays in view: ${place.top}`);
}

// How many matches the view marks, and whether the current one is marked apart.
const marks = (app) =>
  app.execute(`return {
    matches: CSS.highlights.get("find-match")?.size ?? 0,
    current: CSS.highlights.get("find-current")?.size ?? 0,
  };`);

async function startWithFixture(t) {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  writeFileSync(home.welcomeFile, findFixture());
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  await app.waitForText(".content", "Baris 150 memuat Kompas.");
  assert.ok((await maxScrollTop(app)) > matchOffset(150), "the view scrolls past the last match");
  return app;
}

const status = (app) =>
  app.execute('return document.querySelector(".search-status")?.textContent ?? null;');

async function openFindBar(app) {
  await app.keys(Key.Control, "f");
  await app.element(".search-bar");
  await app.waitFor(async () => (await activeElementClass(app)) === "search-input", {
    message: "the find input to take the focus",
  });
}

test("typing counts overlapping matches and Enter, Shift+Enter and the arrows step around", async (t) => {
  const app = await startWithFixture(t);
  assert.equal(await app.$(".search-bar"), null, "the bar is closed at start");
  await openFindBar(app);
  assert.equal(await status(app), null, "no status while the query is empty");

  await typeKeys(app, "aa");
  await waitForTextContent(app, ".search-status", "1/3");
  const steps = [
    [[Key.Enter], "2/3"],
    [[Key.Enter], "3/3"],
    [[Key.Enter], "1/3"],
    [[Key.Shift, Key.Enter], "3/3"],
    [[Key.Shift, Key.Enter], "2/3"],
    [[Key.ArrowDown], "3/3"],
    [[Key.ArrowUp], "2/3"],
  ];
  for (const [keys, expected] of steps) {
    await app.keys(...keys);
    await waitForTextContent(app, ".search-status", expected);
  }
  await waitUntilInView(
    app,
    `[...document.querySelectorAll(".markdown-body p")].find((p) => p.textContent === "aaaa")`,
    "the matches of the first lines",
  );

  await app.keys(Key.Escape);
  await app.waitFor(async () => (await app.$(".search-bar")) === null, {
    message: "Escape to close the bar",
  });
  await openFindBar(app);
  const input = await app.element(".search-input");
  assert.equal(await app.session.property(input, "value"), "", "closing cleared the query");

  // Letter case is ignored: the document writes "Kompas".
  const before = await scrollTop(app);
  await app.type(input, "KOMPAS");
  await waitForTextContent(app, ".search-status", "1/3");
  assert.equal(await scrollTop(app), before, "typing does not scroll");
  const scrolledSteps = [
    [[Key.Enter], "2/3", MARKED_LINES[1]],
    [[Key.Enter], "3/3", MARKED_LINES[2]],
    [[Key.Enter], "1/3", MARKED_LINES[0]],
    [[Key.Shift, Key.Enter], "3/3", MARKED_LINES[2]],
    [[Key.ArrowUp], "2/3", MARKED_LINES[1]],
  ];
  assert.deepEqual(await marks(app), { matches: 3, current: 1 }, "every match marked");
  for (const [keys, expected, line] of scrolledSteps) {
    await app.keys(...keys);
    await waitForTextContent(app, ".search-status", expected);
    await waitForMatchInView(app, line);
  }
  const resting = await scrollTop(app);

  await app.type(input, "x");
  await waitForTextContent(app, ".search-status", "No results");
  for (const keys of [[Key.Enter], [Key.Shift, Key.Enter], [Key.ArrowDown]])
    await app.keys(...keys);
  await waitForTextContent(app, ".search-status", "No results");
  await sleep(400); // time enough for a wrongly started smooth scroll to show
  assert.equal(await scrollTop(app), resting, "no step without matches");
  assert.deepEqual(await marks(app), { matches: 0, current: 0 }, "nothing to mark");

  await app.type(input, Key.Backspace);
  await waitForTextContent(app, ".search-status", "1/3");
  assert.deepEqual(await marks(app), { matches: 3, current: 1 }, "marked again");
  await app.click(".search-clear");
  await app.waitFor(async () => (await app.$(".search-bar")) === null, {
    message: "the close button to close the bar",
  });
  assert.deepEqual(await marks(app), { matches: 0, current: 0 }, "the marks went with the bar");
});

test("Enter on a focused button elsewhere steps to the next match instead of pressing it", async (t) => {
  const app = await startWithFixture(t);
  await openFindBar(app);
  await typeKeys(app, "kompas");
  await waitForTextContent(app, ".search-status", "1/3");

  const close = await tabCloseButton(app, WELCOME);
  await app.execute("arguments[0].focus();", close);
  assert.equal(await activeElementClass(app), "tab-close");
  await app.keys(Key.Enter);
  await waitForTextContent(app, ".search-status", "2/3");
  await waitForMatchInView(app, MARKED_LINES[1]);
  await app.keys(Key.Shift, Key.Enter);
  await waitForTextContent(app, ".search-status", "1/3");
  assert.deepEqual(await app.texts(".tab > span"), [WELCOME], "the tab stayed open");

  // Ctrl+F with the bar open takes the focus back and selects the query to be typed over.
  await app.keys(Key.Control, "f");
  await app.waitFor(async () => (await activeElementClass(app)) === "search-input", {
    message: "the find input to take the focus again",
  });
  const selection = await app.execute(
    "const e = document.activeElement; return [e.selectionStart, e.selectionEnd, e.value.length];",
  );
  assert.deepEqual(selection, [0, 6, 6]);
  await typeKeys(app, "aa");
  await waitForTextContent(app, ".search-status", "1/3");

  // Escape closes the bar wherever the focus is.
  await app.execute("arguments[0].focus();", close);
  await app.keys(Key.Escape);
  await app.waitFor(async () => (await app.$(".search-bar")) === null, {
    message: "Escape to close the bar",
  });
  assert.deepEqual(await app.texts(".tab > span"), [WELCOME]);
});
