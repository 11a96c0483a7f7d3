// The menu bar in the real program: opening and closing the dropdowns, the
// File menu's entries and keys, the recent-files list and the theme, which
// both outlive a restart, and Quit.

import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { FOLDER_DIALOG_TITLE, Key, fixture } from "./index.mjs";
import {
  chooseMenuEntry,
  dropdownOutline,
  menuItem,
  menuTrigger,
  openMenu,
  waitForTextContent,
} from "./lib/ui.mjs";

const WELCOME = "SELAMAT_DATANG.md";
const PLAIN_WELCOME = "# Menu\n\nTeks biasa tanpa tautan untuk menu.\n";

const fileMenu = (recent) => [
  "Open File",
  "Open Folder",
  "---",
  "[Recent Files]",
  ...(recent.length ? [...recent, "---"] : ["(empty) (disabled)"]),
  "Clear Recent Files",
  "---",
  "Close Tab",
  "---",
  "[Theme]",
  "🌙 Dark",
  "☀️ Light",
  "📖 Warm",
  "---",
  "Quit",
];

async function startReader(t, { document = false } = {}) {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  // Plain text only: a press in the middle of the view must not hit a link.
  writeFileSync(home.welcomeFile, PLAIN_WELCOME);
  const doc = path.join(home.docs, "catatan.md");
  if (document) writeFileSync(doc, "# Catatan\n\nIsi catatan nomor 8812.\n");
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  return { app, home, doc, startApp };
}

const triggerStates = (app) =>
  app.execute(`return [...document.querySelectorAll(".menubar > .menu-trigger")]
    .map((trigger) => trigger.textContent + (trigger.classList.contains("active") ? "*" : ""));`);

async function waitForMenuClosed(app, why) {
  await app.waitFor(async () => (await dropdownOutline(app)) === null, { message: why });
  assert.deepEqual(await triggerStates(app), ["File", "Help"]);
}

const withoutDisabled = (outline) => outline.map((entry) => entry.replace(" (disabled)", ""));

test("the dropdowns open and close on their triggers, switch, and close only on a press outside the bar", async (t) => {
  const { app, home } = await startReader(t);

  await openMenu(app, "File");
  assert.deepEqual(await triggerStates(app), ["File*", "Help"]);
  assert.deepEqual(await dropdownOutline(app), fileMenu([WELCOME]));
  assert.deepEqual(await app.texts(".menu-dropdown .menu-shortcut"), [
    "Ctrl+O",
    "Ctrl+K",
    "Ctrl+W",
    "Alt+F4",
  ]);
  await app.click(await menuTrigger(app, "File"));
  await waitForMenuClosed(app, "the File trigger to close its menu");

  await openMenu(app, "Help");
  assert.deepEqual(await triggerStates(app), ["File", "Help*"]);
  assert.deepEqual(await dropdownOutline(app), ["Help / Panduan", "About quillview"]);
  await app.click(await menuTrigger(app, "File"));
  await app.waitFor(async () => (await triggerStates(app))[0] === "File*", {
    message: "the File menu to replace the Help menu",
  });
  assert.deepEqual(await triggerStates(app), ["File*", "Help"]);
  assert.equal((await app.$$(".menu-dropdown")).length, 1);

  // Neither a separator nor a caption closes the menu; Escape does.
  await app.click(await app.element(".menu-dropdown > .menu-separator"));
  await app.click(await app.element(".menu-dropdown > .menu-label"));
  assert.deepEqual(await dropdownOutline(app), fileMenu([WELCOME]));
  await app.keys(Key.Escape);
  await waitForMenuClosed(app, "Escape to close the menu");

  await openMenu(app, "File");
  await app.click(".content");
  await waitForMenuClosed(app, "a press on the document to close the menu");

  await openMenu(app, "Help");
  await app.click(".sidebar");
  await waitForMenuClosed(app, "a press on the sidebar to close the menu");
  assert.deepEqual(await app.texts(".tab > span"), [WELCOME], "the presses changed nothing else");
  assert.deepEqual(await app.recentFiles(), [home.welcomeFile]);
});

test("Close Tab, the recent entries, Clear Recent Files and the keys named beside the entries", async (t) => {
  const { app, home, doc } = await startReader(t, { document: true });

  await app.keys(Key.Control, "o");
  await app.chooseInFileDialog(doc);
  await app.waitForText(".tab.active > span", "catatan.md");
  await openMenu(app, "File");
  assert.deepEqual(await dropdownOutline(app), fileMenu(["catatan.md", WELCOME]));

  await app.click(await menuItem(app, "Close Tab"));
  await waitForMenuClosed(app, "Close Tab to close the menu");
  await app.waitFor(async () => (await app.$$(".tab")).length === 1, { message: "one tab left" });
  assert.deepEqual(await app.texts(".tab.active > span"), [WELCOME]);
  await app.keys(Key.Control, "w");
  await app.waitFor(async () => (await app.$$(".tab")).length === 0, { message: "no tab left" });

  await openMenu(app, "File");
  const outline = await dropdownOutline(app);
  assert.equal(
    outline[outline.indexOf("Close Tab (disabled)") - 1],
    "---",
    "Close Tab is disabled",
  );
  assert.deepEqual(withoutDisabled(outline), fileMenu(["catatan.md", WELCOME]));
  await app.click(await menuItem(app, "Close Tab"));
  assert.deepEqual(await dropdownOutline(app), outline, "a disabled entry leaves the menu open");

  await app.click(await menuItem(app, "catatan.md"));
  await waitForMenuClosed(app, "a recent entry to close the menu");
  await app.waitForText(".tab.active > span", "catatan.md");
  await app.waitForText(".content", "Isi catatan nomor 8812.");
  assert.deepEqual(await app.recentFiles(), [doc, home.welcomeFile]);

  await chooseMenuEntry(app, "File", "Clear Recent Files");
  await waitForMenuClosed(app, "Clear Recent Files to close the menu");
  assert.deepEqual(await app.recentFiles(), []);
  await openMenu(app, "File");
  const cleared = await dropdownOutline(app);
  assert.deepEqual(cleared, fileMenu([]));
  assert.equal(cleared[cleared.indexOf("(empty) (disabled)") + 1], "Clear Recent Files");

  // Ctrl+K asks for a folder as "Open Folder" does; the dialog replaces the open menu.
  await app.keys(Key.Control, "k");
  await app.chooseInFolderDialog(home.docs);
  await waitForTextContent(app, ".file-list > .folder-label", "docs");
  await app.waitForText(".file-list > .file-item", "catatan.md");
});

const THEME_CHOICES = [
  { entry: "☀️ Light", theme: "light" },
  { entry: "📖 Warm", theme: "warm" },
  { entry: "🌙 Dark", theme: "dark" },
  { entry: "📖 Warm", theme: "warm" },
];

const appliedTheme = (app) =>
  app.execute("return document.documentElement.getAttribute('data-theme');");

test("the chosen theme and the recent files survive a restart, and Quit ends with status 0", async (t) => {
  const { app, home, doc, startApp } = await startReader(t, { document: true });
  assert.equal(await appliedTheme(app), "dark");
  assert.equal(await app.localStorage("quillview-theme"), "dark", "the first run stores dark");

  for (const { entry, theme } of THEME_CHOICES) {
    await chooseMenuEntry(app, "File", entry);
    await app.waitFor(async () => (await appliedTheme(app)) === theme, {
      message: `${entry} to apply ${theme}`,
    });
    assert.equal(await app.localStorage("quillview-theme"), theme);
    assert.equal(await dropdownOutline(app), null, "a theme entry closes the menu");
  }

  await chooseMenuEntry(app, "File", "Open File");
  await app.chooseInFileDialog(doc);
  await app.waitForText(".tab.active > span", "catatan.md");
  assert.equal(await app.stop(), 0);

  const again = await startApp({ home });
  await again.waitForText(".tab.active > span", WELCOME);
  assert.equal(await appliedTheme(again), "warm");
  await openMenu(again, "File");
  assert.deepEqual(await dropdownOutline(again), fileMenu([WELCOME, "catatan.md"]));
  assert.deepEqual(await again.recentFiles(), [home.welcomeFile, doc]);

  const pid = await again.pid();
  const quit = await menuItem(again, "Quit");
  // The program may end before the driver answers the click; the exit status tells.
  await again.click(quit).catch(() => undefined);
  assert.equal(await again.exitStatus(), 0);
  assert.throws(() => process.kill(pid, 0), { code: "ESRCH" }, "the process is gone");
});
