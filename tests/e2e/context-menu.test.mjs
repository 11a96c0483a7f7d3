// The reader's own context menu in place of the web engine's: no Back,
// Forward, Stop or Reload, nothing that opens or downloads a link; a press
// of the key that would have chosen Reload reloads nothing.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";
import { fixture, sleep, waitFor } from "./index.mjs";
import { shownMenu } from "./lib/accessibility.mjs";
import { waitForWindow } from "./lib/file-dialog.mjs";
import { MAIN_WINDOW_TITLE } from "./lib/ui.mjs";

const run = promisify(execFile);

// The page's position of an element's centre, as a point of the window.
const centreOf = (app, css) =>
  app.execute(
    `const box = document.querySelector(arguments[0]).getBoundingClientRect();
     return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];`,
    css,
  );

test("right-click shows only the reader's entries, and the key of the engine's Reload reloads nothing", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const doc = path.join(home.docs, "tautan.md");
  writeFileSync(doc, "# Tautan\n\nSebuah [tautan](https://example.com/halaman) di sini.\n");
  const app = await startApp({ home, args: ["--automation", doc] });
  await app.waitForText(".tab.active > span", "tautan.md");
  await app.execute("window.__sameLife = true;");
  const window = await waitForWindow(MAIN_WINDOW_TITLE, { env: home.env });
  const xdotool = (...args) => run("xdotool", args, { env: home.env, timeout: 10_000 });

  const cases = [
    ["on text", "#markdown-content h1", ["Select All"]],
    ["on a link", "#markdown-content a", ["Copy Link Address", "Select All"]],
  ];
  for (const [where, css, entries] of cases) {
    const [x, y] = await centreOf(app, css);
    await xdotool("mousemove", "--window", window, String(x), String(y));
    await xdotool("click", "3");
    const shown = await waitFor(
      async () => {
        const labels = await shownMenu(app);
        return labels.length ? labels : false;
      },
      { message: `the context menu ${where}` },
    );
    assert.deepEqual(shown, entries, where);
    // "R" chose Reload in the engine's menu.
    await xdotool("key", "r");
    await sleep(300);
    await xdotool("key", "Escape");
    await waitFor(async () => (await shownMenu(app)).length === 0, {
      message: "the menu to close",
    });
  }

  // With a word selected by a double click, Copy comes first.
  const [x, y] = await app.execute(
    `const range = document.createRange();
     const text = document.querySelector("#markdown-content p").firstChild;
     range.setStart(text, 0);
     range.setEnd(text, 6);
     const box = range.getBoundingClientRect();
     return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];`,
  );
  await xdotool("mousemove", "--window", window, String(x), String(y));
  await xdotool("click", "--repeat", "2", "--delay", "80", "1");
  await waitFor(async () => (await app.execute("return getSelection().toString();")) === "Sebuah", {
    message: "the word to be selected",
  });
  await xdotool("click", "3");
  const withSelection = await waitFor(
    async () => {
      const labels = await shownMenu(app);
      return labels.length ? labels : false;
    },
    { message: "the context menu on the selection" },
  );
  assert.deepEqual(withSelection, ["Copy", "Select All"]);
  await xdotool("key", "Escape");

  assert.equal(
    await app.execute("return window.__sameLife === true;"),
    true,
    "the page was not loaded again",
  );
  assert.deepEqual(await app.texts(".tab-bar > .tab > span"), ["SELAMAT_DATANG.md", "tautan.md"]);
  assert.equal(await app.stop(), 0);
});
