// An open document changed on disk is shown anew in its tab, however the
// change is made, and only once a burst of writes has settled; F5 and
// Control+R read the active document again; the reader's place is kept.

import assert from "node:assert/strict";
import {
  appendFileSync,
  linkSync,
  mkdirSync,
  renameSync,
  rmSync,
  truncateSync,
  writeFileSync,
} from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { Key, fixture, sleep } from "./index.mjs";
import { tabCloseButton } from "./lib/ui.mjs";

const HEADING = "#markdown-content h1";

async function readerWith(t, documents) {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const paths = Object.entries(documents).map(([name, text]) => {
    const file = path.join(home.docs, name);
    writeFileSync(file, text);
    return file;
  });
  const app = await startApp({ home, args: ["--automation", ...paths] });
  await app.waitForText(".tab.active > span", path.basename(paths.at(-1)));
  return { app, home, paths };
}

// Every first heading the view shows from now on, in order.
const RECORD_HEADINGS = `
  window.__headings = [];
  const note = () => {
    const text = document.querySelector("#markdown-content h1")?.textContent ?? null;
    if (window.__headings.at(-1) !== text) window.__headings.push(text);
  };
  note();
  new MutationObserver(note).observe(document.querySelector(".content"), {
    subtree: true, childList: true, characterData: true,
  });
`;

test("a change on disk shows in the open tab, for each way of saving; a deleted file keeps its text until it is back", async (t) => {
  const { app, paths } = await readerWith(t, { "catatan.md": "# Awal\n" });
  const [doc] = paths;
  const saves = [
    ["written in place", "Ditulis", (text) => writeFileSync(doc, text)],
    [
      "truncated, then written",
      "Dipotong",
      async (text) => {
        truncateSync(doc, 0);
        await sleep(20);
        appendFileSync(doc, text);
      },
    ],
    [
      "replaced by a rename, as editors save",
      "Diganti",
      (text) => {
        writeFileSync(`${doc}.tmp`, text);
        renameSync(`${doc}.tmp`, doc);
      },
    ],
  ];
  for (const [how, title, save] of saves) {
    await save(`# ${title}\n`);
    await app.waitForText(HEADING, title).catch((error) => {
      error.message = `${how}: ${error.message}`;
      throw error;
    });
  }

  rmSync(doc);
  await sleep(1_500);
  assert.equal(await app.text(HEADING), "Diganti", "a deleted file keeps its last text");
  writeFileSync(doc, "# Kembali\n");
  await app.waitForText(HEADING, "Kembali");
  assert.equal((await app.$$(".tab-bar > .tab")).length, 2, "no tab was added");
  assert.equal(await app.stop(), 0);
});

test("a burst of writes shows only the settled text, and a tab in the background is kept current too", async (t) => {
  const { app, paths } = await readerWith(t, {
    "latar.md": "# Latar 0\n",
    "depan.md": "# Depan 0\n",
  });
  const [background, front] = paths;
  await app.execute(RECORD_HEADINGS);
  for (let version = 1; version <= 30; version++) {
    writeFileSync(front, `# Depan ${version}\n\n${"isi ".repeat(version * 50)}\n`);
    writeFileSync(background, `# Latar ${version}\n`);
    await sleep(15);
  }
  await app.waitForText(HEADING, "Depan 30");
  await sleep(1_000);
  assert.deepEqual(await app.execute("return window.__headings;"), ["Depan 0", "Depan 30"]);
  assert.equal(await app.text(".tab.active > span"), "depan.md", "the active tab stays");

  await app.click(await app.execute(`return document.querySelectorAll(".tab-bar > .tab")[1];`));
  await app.waitForText(HEADING, "Latar 30");
  assert.equal(await app.stop(), 0);
});

test("a closed tab's file is no longer watched; F5 and Control+R read the active document again", async (t) => {
  const { app, home, paths } = await readerWith(t, {
    "tutup.md": "# Tutup\n",
    "baca.md": "# Baca 1\n",
  });
  const [closed, doc] = paths;
  await app.click(await tabCloseButton(app, "tutup.md"));
  await app.waitFor(async () => (await app.$$(".tab-bar > .tab")).length === 2, {
    message: "the tab to close",
  });
  // Written through a second name in another folder: the watch on the
  // document's own folder does not see it, only a read does.
  mkdirSync(path.join(home.docs, "lain"));
  const other = path.join(home.docs, "lain", "baca.md");
  linkSync(doc, other);
  for (const [keys, version] of [
    [[Key.F5], 2],
    [[Key.Control, "r"], 3],
  ]) {
    writeFileSync(other, `# Baca ${version}\n`);
    await sleep(1_000);
    assert.equal(await app.text(HEADING), `Baca ${version - 1}`, "nothing read it yet");
    await app.keys(...keys);
    await app.waitForText(HEADING, `Baca ${version}`);
  }
  writeFileSync(closed, "# Tutup lagi\n");
  await sleep(1_000);
  assert.deepEqual(await app.texts(".tab-bar > .tab > span"), ["SELAMAT_DATANG.md", "baca.md"]);
  assert.equal(await app.stop(), 0);
});

test("the part of the document at the top of the view stays there when text is added above it", async (t) => {
  const sections = Array.from(
    { length: 60 },
    (_, i) => `## Bagian ${i}\n\n${"kata ".repeat(40)}\n`,
  );
  const { app, paths } = await readerWith(t, {
    "panjang.md": `# Panjang\n\n${sections.join("\n")}`,
  });
  const [doc] = paths;
  const topOf = (label) =>
    app.execute(
      `const content = document.querySelector(".content");
       const heading = [...content.querySelectorAll("h2")].find((h) => h.textContent === arguments[0]);
       return heading.getBoundingClientRect().top - content.getBoundingClientRect().top;`,
      label,
    );
  await app.execute(
    `const content = document.querySelector(".content");
     const heading = [...content.querySelectorAll("h2")].find((h) => h.textContent === "Bagian 30");
     content.scrollTop += heading.getBoundingClientRect().top - content.getBoundingClientRect().top;`,
  );
  const before = await topOf("Bagian 30");
  const added = Array.from({ length: 8 }, (_, i) => `Paragraf baru ${i}.\n`).join("\n");
  writeFileSync(doc, `# Panjang\n\n${added}\n${sections.join("\n")}`);
  await app.waitForText("#markdown-content p", "Paragraf baru 0");
  await sleep(300);
  const after = await topOf("Bagian 30");
  assert.ok(Math.abs(after - before) <= 2, `Bagian 30 moved from ${before} to ${after}`);
  assert.equal(await app.stop(), 0);
});
