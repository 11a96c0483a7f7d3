// The whole reader by keyboard alone, in the real program with real keys:
// the menus, the dialogs, the tab list, the contents and the document, and
// where the focus goes after each of them.

import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { Key, fixture } from "./index.mjs";
import { waitUntilAtTop, withText } from "./lib/places.mjs";
import { activeElementClass, clickAt, scrollTop, waitForScrollTop } from "./lib/ui.mjs";

const WELCOME = "SELAMAT_DATANG.md";

// Plain paragraphs only, so no link can take the focus; long enough to scroll far.
function longText(title, headings = []) {
  const lines = [`# ${title}`, ""];
  for (let number = 1; lines.length < 400; number += 1) {
    if (headings.length > 0 && number % 40 === 0) lines.push(`## ${headings.shift()}`, "");
    else lines.push(`Paragraf nomor ${number} tanpa tautan apa pun.`, "");
  }
  return lines.join("\n");
}

async function startReader(t, text) {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  writeFileSync(home.welcomeFile, text);
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  await app.waitForText(".content", "Paragraf nomor 3 ");
  return { app, home };
}

// What has the focus: its class, or its text when it is a menu entry.
const focusedThing = (app) =>
  app.execute(`
    const element = document.activeElement;
    if (!element || element === document.body) return null;
    if (element.matches('[role^="menuitem"]')) return (element.firstElementChild ?? element).textContent;
    if (element.matches('[role="tab"]')) return "tab " + element.textContent;
    return element.className;`);

async function waitForFocus(app, expected, why) {
  let last;
  await app.waitFor(async () => (last = await focusedThing(app)) === expected, {
    message: () => `${why}: the focus on ${expected} (it is on ${last})`,
  });
}

// Waits until the document has scrolled beyond `top` and come to rest, so that the next key
// does not meet a scroll still under way.
async function scrolledPast(app, top, why) {
  let last = -1;
  await app.waitFor(
    async () => {
      const now = await scrollTop(app);
      const resting = now > top && now === last;
      last = now;
      return resting;
    },
    { message: () => `${why} (scrollTop ${last})`, interval: 200 },
  );
}

const theme = (app) => app.execute("return document.documentElement.dataset.theme;");
const dropdownShown = (app) => app.execute('return !!document.querySelector(".menu-dropdown");');

test("F10 and the arrows choose the Light theme, Alt+F and Escape close again, and the focus goes back to the document", async (t) => {
  const { app } = await startReader(t, longText("Tema"));
  await waitForFocus(app, "content", "at start");

  await app.keys(Key.F10);
  await waitForFocus(app, "Open File", "F10");
  for (const expected of ["Quit", "📖 Warm", "☀️ Light"]) {
    await app.keys(Key.ArrowUp);
    await waitForFocus(app, expected, "ArrowUp");
  }
  await app.keys(Key.Enter);
  await app.waitFor(async () => (await theme(app)) === "light", { message: "the Light theme" });
  await waitForFocus(app, "content", "after the choice");
  assert.equal(await dropdownShown(app), false);

  await app.keys(Key.Alt, "f");
  await waitForFocus(app, "Open File", "Alt+F");
  await app.keys(Key.ArrowRight);
  await waitForFocus(app, "Help / Panduan", "ArrowRight to the Help menu");
  await app.keys(Key.End);
  await waitForFocus(app, "About quillview", "End");
  await app.keys(Key.Escape);
  await app.waitFor(async () => !(await dropdownShown(app)), { message: "Escape to close" });
  await waitForFocus(app, "content", "after Escape");
  assert.equal(await theme(app), "light");
});

test("Alt+H then Enter opens Help with the focus inside it; Tab stays inside; closing gives the focus back", async (t) => {
  const { app } = await startReader(t, longText("Bantuan"));
  await waitForFocus(app, "content", "at start");

  await app.keys(Key.Alt, "h");
  await waitForFocus(app, "Help / Panduan", "Alt+H");
  await app.keys(Key.Enter);
  await waitForFocus(app, "dialog dialog-wide", "Help opened");
  for (const keys of [[Key.Tab], [Key.Tab], [Key.Shift, Key.Tab]]) {
    await app.keys(...keys);
    await waitForFocus(app, "dialog-close", "Tab inside the dialog");
  }
  await app.keys(Key.Escape);
  assert.equal((await app.$$(".dialog")).length, 1, "Escape leaves the dialog open");
  await app.keys(Key.Enter);
  await app.waitFor(async () => (await app.$(".dialog")) === null, {
    message: "Enter on the close button to close Help",
  });
  await waitForFocus(app, "content", "after Help closed");

  await app.keys(Key.F1);
  await waitForFocus(app, "dialog dialog-wide", "F1");
  await clickAt(app, 5, 5); // the dimmed backdrop, away from the dialog
  await app.waitFor(async () => (await app.$(".dialog")) === null, { message: "the backdrop" });
  await waitForFocus(app, "content", "after the backdrop closed Help");
});

test("Tab reaches a contents entry and Enter scrolls to it; PageDown and End scroll on from there", async (t) => {
  const headings = ["Bagian Satu", "Bagian Dua", "Bagian Tiga"];
  const text = longText("Isi", [...headings]);
  const { app } = await startReader(t, text);
  await app.waitFor(
    () =>
      app.execute(
        'return document.querySelector(".toc-list")?.textContent.endsWith("Bagian Tiga");',
      ),
    { message: "the contents to list the last heading" },
  );

  // From the menus, Tab leaves the bar for the first stop after it: the first contents entry.
  await app.keys(Key.F10);
  await waitForFocus(app, "Open File", "F10");
  await app.keys(Key.Tab);
  await waitForFocus(app, "toc-item toc-level-2", "Tab out of the menus");
  await app.keys(Key.Tab);
  assert.equal(
    await app.execute("return document.activeElement.textContent;"),
    "Bagian Dua",
    "Tab goes on to the next entry",
  );
  await app.keys(Key.Enter);
  const { scrollTop: atHeading } = await waitUntilAtTop(
    app,
    withText(".markdown-body h2", "Bagian Dua"),
    "the heading Bagian Dua",
  );
  await waitForFocus(app, "content", "after the entry");

  await app.keys(Key.PageDown);
  await scrolledPast(app, atHeading + 100, "PageDown to scroll on");
  await app.keys(Key.End);
  await app.waitFor(
    async () =>
      app.execute(
        "const e = document.querySelector('.content'); return e.scrollTop + e.clientHeight >= e.scrollHeight - 2;",
      ),
    { message: "End to reach the bottom" },
  );
});

test("PageDown scrolls a long document without links right after it opens, also one opened from the file dialog", async (t) => {
  const { app, home } = await startReader(t, longText("Panjang"));
  await app.keys(Key.PageDown);
  await scrolledPast(app, 100, "PageDown at start to scroll the document");
  await app.keys(Key.Home);
  await waitForScrollTop(app, 0);

  const other = path.join(home.docs, "lain.md");
  writeFileSync(other, longText("Lain"));
  await app.keys(Key.Control, "o");
  await app.chooseInFileDialog(other);
  await app.waitForText(".tab.active > span", "lain.md");
  await waitForFocus(app, "content", "after the file dialog returned");
  await app.keys(Key.Space);
  await scrolledPast(app, 100, "Space to scroll the new document");
});

test("the tab list: Ctrl+PageDown and the arrows switch tabs, Delete and Ctrl+W close them, and the focus stays in the row or goes to the document", async (t) => {
  const { app, home } = await startReader(t, longText("Pertama"));
  for (const name of ["dua.md", "tiga.md"]) {
    const file = path.join(home.docs, name);
    writeFileSync(file, longText(name));
    await app.keys(Key.Control, "o");
    await app.chooseInFileDialog(file);
    await app.waitForText(".tab.active > span", name);
  }
  await waitForFocus(app, "content", "after the last open");

  // The desktop's tab keys take the reader into the tab's document.
  await app.keys(Key.Control, Key.PageDown);
  await app.waitForText(".tab.active > span", WELCOME);
  await waitForFocus(app, "content", "after Ctrl+PageDown");
  await app.keys(Key.Control, Key.PageUp);
  await app.waitForText(".tab.active > span", "tiga.md");

  // The document is the last stop; one step back is the active tab.
  await app.keys(Key.Shift, Key.Tab);
  await waitForFocus(app, "tab tiga.md", "Shift+Tab from the document");
  await app.keys(Key.ArrowLeft);
  await waitForFocus(app, "tab dua.md", "ArrowLeft");
  assert.deepEqual(await app.texts(".tab.active > span"), ["dua.md"]);
  await app.keys(Key.ArrowRight);
  await app.keys(Key.ArrowRight);
  await waitForFocus(app, `tab ${WELCOME}`, "ArrowRight wraps around");
  assert.deepEqual(await app.texts(".tab.active > span"), [WELCOME]);

  await app.keys(Key.Delete);
  await waitForFocus(app, "tab dua.md", "Delete closed the tab; its neighbour has the focus");
  assert.deepEqual(await app.texts(".tab > span"), ["dua.md", "tiga.md"]);
  await app.keys(Key.Control, "w");
  await waitForFocus(app, "tab tiga.md", "Ctrl+W closed the tab; the next one has the focus");

  await app.keys(Key.Enter);
  await waitForFocus(app, "content", "Enter on a tab");
  await app.keys(Key.Control, "w");
  await app.waitFor(async () => (await app.$$(".tab")).length === 0, { message: "no tab left" });
  await waitForFocus(app, "content", "after the last tab closed");
  assert.equal(await activeElementClass(app), "content");
});

test("a File menu taller than the window scrolls, and End reaches Quit in view", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  writeFileSync(home.welcomeFile, longText("Menu"));
  const recent = Array.from({ length: 10 }, (_, index) => path.join(home.docs, `d${index}.md`));
  let app = await startApp({ home });
  await app.execute(
    "localStorage.setItem('quillview-recent', arguments[0]);",
    JSON.stringify(recent),
  );
  assert.equal(await app.stop(), 0);

  app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  await app.session.command("POST", "/window/rect", { width: 700, height: 400 });
  await app.waitFor(async () => (await app.execute("return innerHeight;")) <= 400, {
    message: "the window to be 400 pixels high",
  });
  await app.keys(Key.F10);
  await waitForFocus(app, "Open File", "F10");
  await app.keys(Key.End);
  await waitForFocus(app, "Quit", "End");
  const box = await app.execute(`
    const menu = document.querySelector(".menu-dropdown");
    const shown = menu.getBoundingClientRect();
    const quit = document.activeElement.getBoundingClientRect();
    return {
      scrolls: menu.scrollHeight > menu.clientHeight,
      withinWindow: shown.bottom <= innerHeight,
      quitShown: quit.top >= shown.top && quit.bottom <= shown.bottom,
    };`);
  assert.deepEqual(box, { scrolls: true, withinWindow: true, quitShown: true });
});
