// The sidebar in the real program: a folder chosen in the native folder
// dialog, the open marks of its entries, and the welcome document's
// contents scrolling the view.

import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fixture } from "./index.mjs";
import { waitUntilAtTop, withText } from "./lib/places.mjs";
import {
  chooseMenuEntry,
  fileItem,
  scrollTop,
  tabCloseButton,
  waitForTextContent,
} from "./lib/ui.mjs";

const WELCOME = "SELAMAT_DATANG.md";

async function openFolderWithDialog(app, folder) {
  await chooseMenuEntry(app, "File", "Open Folder");
  await app.chooseInFolderDialog(folder);
}

const fileItemLabels = (app) =>
  app.execute(`return [...document.querySelectorAll(".file-list > .file-item")]
    .map((item) => ({ label: item.lastChild.textContent, opened: item.classList.contains("opened") }));`);

const tabLabels = (app) => app.texts(".tab > span");

test("a folder chosen in the folder dialog lists its Markdown entries, marked while open", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const folder = path.join(home.docs, "catatan kerja");
  mkdirSync(path.join(folder, "e.md"), { recursive: true });
  writeFileSync(path.join(folder, "b.md"), "# Berkas B\n\nIsi berkas b nomor 5521.\n");
  writeFileSync(path.join(folder, "A.MD"), "# Berkas A\n\nIsi berkas A.\n");
  writeFileSync(path.join(folder, "c.txt"), "bukan markdown\n");
  const empty = path.join(home.docs, "kosong");
  mkdirSync(empty);
  writeFileSync(path.join(empty, "catatan.txt"), "tanpa markdown\n");

  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  await openFolderWithDialog(app, folder);

  await waitForTextContent(app, ".file-list > .folder-label", "catatan kerja");
  await app.waitFor(async () => (await fileItemLabels(app)).length === 3, {
    message: "three listed entries",
  });
  assert.deepEqual(await fileItemLabels(app), [
    { label: "A.MD", opened: false },
    { label: "b.md", opened: false },
    { label: "e.md", opened: false },
  ]);
  assert.equal(await app.$(".toc"), null, "the folder list replaces the contents");
  assert.deepEqual(await tabLabels(app), [WELCOME], "listing a folder opens nothing");

  await app.click(await fileItem(app, "b.md"));
  await app.waitForText(".tab.active > span", (text) => text === "b.md");
  await app.waitForText(".content", "Isi berkas b nomor 5521.");
  assert.deepEqual(await fileItemLabels(app), [
    { label: "A.MD", opened: false },
    { label: "b.md", opened: true },
    { label: "e.md", opened: false },
  ]);

  // A folder named like a document is listed, but reading it fails quietly.
  // Answers come in order, so b.md turning active again means e.md's came first.
  await app.click(".tab:not(.active)");
  await app.waitForText(".tab.active > span", (text) => text === WELCOME);
  await app.click(await fileItem(app, "e.md"));
  await app.click(await fileItem(app, "b.md"));
  await app.waitForText(".tab.active > span", (text) => text === "b.md");
  assert.deepEqual(await tabLabels(app), [WELCOME, "b.md"], "clicking an open entry adds no tab");

  await app.click(await tabCloseButton(app, "b.md"));
  await app.waitFor(async () => (await tabLabels(app)).length === 1, {
    message: "b.md's tab gone",
  });
  assert.deepEqual(
    (await fileItemLabels(app)).map(({ opened }) => opened),
    [false, false, false],
  );

  await openFolderWithDialog(app, empty);
  await waitForTextContent(app, ".file-list > .folder-label", "kosong");
  await app.waitForText(".file-list > .sidebar-empty", "No .md files found");
  assert.deepEqual(await fileItemLabels(app), []);
});

// The contents as a reader would list them from the file: level 2 to 4
// headings, a CR before the line feed not being part of the text.
function expectedContents(markdown) {
  return markdown
    .split("\n")
    .map((line, index) => ({ line: line.replace(/\r$/, ""), index }))
    .filter(({ line }) => /^#{2,4}\s+\S/.test(line))
    .map(({ line, index }) => ({
      level: line.match(/^#+/)[0].length,
      text: line
        .replace(/^#+\s+/, "")
        .replace(/[*_~`]/g, "")
        .trim(),
      line: index,
    }));
}

test("without a folder the welcome document's headings are listed and a click scrolls to them", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);

  const written = readFileSync(home.welcomeFile, "utf8");
  assert.match(written, /\r\n/, "the welcome document has CR LF line ends");
  const expected = expectedContents(written);
  assert.ok(expected.length >= 3, "the welcome document has headings to list");

  await waitForTextContent(app, ".toc > .toc-label", "Contents");
  const listed = await app.execute(`return [...document.querySelectorAll(".toc-list > .toc-item")]
    .map((item) => ({ className: item.className, text: item.textContent, title: item.title }));`);
  assert.deepEqual(
    listed,
    expected.map(({ level, text }) => ({
      className: `toc-item toc-level-${level}`,
      text,
      title: text,
    })),
  );

  // Entries low in the document first scroll down, then back towards the top;
  // each brings its heading to the top of the view.
  const headings = await app.execute(`return [...document.querySelectorAll(
    ".markdown-body h2, .markdown-body h3, .markdown-body h4")].map((h) => h.textContent);`);
  const shown = expected
    .map((entry, index) => ({ ...entry, index }))
    .filter(({ text }) => headings.includes(text));
  assert.ok(shown.length >= 2, "at least two listed headings are rendered headings");
  const items = await app.$$(".toc-list > .toc-item");
  assert.equal(await scrollTop(app), 0);
  for (const entry of [shown.at(-1), shown[1], shown.at(-1)]) {
    await app.click(items[entry.index]);
    await waitUntilAtTop(
      app,
      withText(".markdown-body h2, .markdown-body h3, .markdown-body h4", entry.text),
      `the heading ${entry.text}`,
    );
  }
});
