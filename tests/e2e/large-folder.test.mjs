// A folder of thousands of documents in the real program: only the entries
// near the sidebar's view are in the page, yet the whole list scrolls, and
// the entries far down open like any other.

import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fixture } from "./index.mjs";
import { chooseMenuEntry, waitForTextContent, wheelToEnd } from "./lib/ui.mjs";

const ENTRIES = 3000;
const nameOf = (i) => `catatan-${String(i).padStart(4, "0")}.md`;

const listed = (app) =>
  app.execute(`const items = [...document.querySelectorAll(".file-list > .file-item")];
    const sidebar = document.querySelector(".sidebar");
    return {
      labels: items.map((item) => item.lastChild.textContent),
      rowHeight: items[0]?.getBoundingClientRect().height ?? 0,
      scrollHeight: sidebar.scrollHeight,
    };`);

test("a folder of thousands of entries keeps few in the page and scrolls to the last", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const folder = path.join(home.docs, "arsip");
  mkdirSync(folder);
  for (let i = 0; i < ENTRIES; i += 1)
    writeFileSync(path.join(folder, nameOf(i)), `# Catatan ${i}\n`);
  writeFileSync(path.join(folder, "gambar.png"), "");

  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  await chooseMenuEntry(app, "File", "Open Folder");
  await app.chooseInFolderDialog(folder);
  await waitForTextContent(app, ".file-list > .folder-label", "arsip");
  await app.waitFor(async () => (await listed(app)).labels[0] === nameOf(0), {
    message: "the first entries listed",
  });

  const top = await listed(app);
  assert.ok(
    top.labels.length < ENTRIES / 10,
    `${top.labels.length} entries in the page`,
  );
  assert.deepEqual(top.labels.slice(0, 3), [nameOf(0), nameOf(1), nameOf(2)]);
  // The rows left out still take their room, so the scroll bar spans the folder.
  assert.ok(
    top.scrollHeight >= ENTRIES * top.rowHeight,
    `scroll height ${top.scrollHeight}`,
  );

  await wheelToEnd(app, ".sidebar");
  const last = nameOf(ENTRIES - 1);
  const end = await app.waitFor(
    async () => {
      const state = await listed(app);
      return state.labels.at(-1) === last ? state : null;
    },
    { message: "the last entry in the page" },
  );
  assert.ok(end.labels.length < ENTRIES / 10);
  assert.ok(!end.labels.includes(nameOf(0)), "the first entries left the page");
  // Contiguous and in order around the view.
  const first = Number(end.labels[0].slice(8, 12));
  assert.deepEqual(
    end.labels,
    end.labels.map((_, i) => nameOf(first + i)),
  );

  const item = await app.execute(
    `return [...document.querySelectorAll(".file-item")].find((i) => i.lastChild.textContent === arguments[0]);`,
    last,
  );
  await app.click(item);
  await app.waitForText(".tab.active > span", last);
  assert.equal(await app.stop(), 0);
});

test("a folder whose listing runs to megabytes arrives whole and in order, at both ends", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const folder = path.join(home.docs, "gudang");
  mkdirSync(folder);
  // Long names make a long listing from a few thousand files, and wrap in the sidebar
  // where short ones do not.
  const count = 5000;
  const longName = (i) =>
    `${"catatan-panjang-".repeat(12)}${String(i).padStart(4, "0")}.md`;
  for (let i = 0; i < count; i += 1)
    writeFileSync(path.join(folder, longName(i)), "");
  // Sorted by bytes: these come before the long names ("b" < "c") and after them.
  const ends = ["bab 1.md", "baris baru.md", "zaman akhir.md"];
  for (const name of ends)
    writeFileSync(path.join(folder, name), `# ${name}\n`);
  // Over a megabyte, so the host holds it for the page to fetch rather than send it as a message.
  assert.ok(count * path.join(folder, longName(0)).length > 1024 * 1024);

  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  await chooseMenuEntry(app, "File", "Open Folder");
  await app.chooseInFolderDialog(folder);
  await app.waitFor(async () => (await listed(app)).labels[0] === ends[0], {
    message: "the first entries listed",
  });
  const top = await listed(app);
  assert.deepEqual(top.labels.slice(0, 3), [ends[0], ends[1], longName(0)]);

  await wheelToEnd(app, ".sidebar", { deltaY: 20_000 });
  const end = await app.waitFor(
    async () => {
      const state = await listed(app);
      return state.labels.at(-1) === ends[2] ? state : null;
    },
    { message: "the last entry in the page" },
  );
  assert.equal(end.labels.at(-2), longName(count - 1));

  const item = await app.execute(
    `return [...document.querySelectorAll(".file-item")].find((i) => i.lastChild.textContent === arguments[0]);`,
    ends[2],
  );
  await app.click(item);
  await app.waitForText(".tab.active > span", ends[2]);
  assert.equal(await app.stop(), 0);
});
