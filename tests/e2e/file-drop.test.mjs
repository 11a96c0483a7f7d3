// Files dropped on the window open as documents, a dropped folder is listed
// in the sidebar, and the web view itself is never navigated by a drop.

import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { fixture, sleep, PAGE_ORIGIN } from "./index.mjs";
import { waitForWindow } from "./lib/file-dialog.mjs";
import { MAIN_WINDOW_TITLE } from "./lib/ui.mjs";

const run = promisify(execFile);
const DRAG_SOURCE = path.join(
  path.dirname(fileURLToPath(import.meta.url)),
  "lib",
  "drag-source.py",
);
// Right of and below the main window, which the display shows at its top left.
const SOURCE_AT = { x: 1060, y: 860 };

// Drags the paths from a drag source of our own onto the main window at
// (x, y) with the display's pointer, as a user drags from a file manager.
async function dropOnWindow(app, paths, { x = 500, y = 400 } = {}) {
  const env = app.home.env;
  const source = spawn(
    "/usr/bin/python3",
    [DRAG_SOURCE, String(SOURCE_AT.x), String(SOURCE_AT.y), ...paths],
    {
      env,
      stdio: ["ignore", "pipe", "inherit"],
    },
  );
  try {
    await new Promise((resolve, reject) => {
      source.stdout.on("data", (chunk) => String(chunk).includes("ready") && resolve());
      source.once("exit", (code) => reject(new Error(`the drag source ended with ${code}`)));
    });
    const window = await waitForWindow(MAIN_WINDOW_TITLE, { env });
    const xdotool = (...args) => run("xdotool", args, { env, timeout: 10_000 });
    await xdotool("mousemove", String(SOURCE_AT.x + 80), String(SOURCE_AT.y + 60));
    await xdotool("mousedown", "1");
    // In steps, as a hand moves: the drag begins once the pointer has left its threshold.
    for (let step = 1; step <= 10; step++) {
      await xdotool(
        "mousemove",
        String(SOURCE_AT.x + 80 - step * 8),
        String(SOURCE_AT.y + 60 - step * 8),
      );
      await sleep(30);
    }
    await xdotool("mousemove", "--window", window, String(x), String(y));
    await sleep(200);
    await xdotool("mousemove", "--window", window, String(x + 5), String(y + 5));
    await sleep(200);
    await xdotool("mouseup", "1");
    await sleep(300);
  } finally {
    source.kill("SIGTERM");
  }
}

test("dropped files open in tabs and a dropped folder is listed; the view stays on the page", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const files = ["satu.md", "dua.md"].map((name) => {
    const file = path.join(home.docs, name);
    writeFileSync(file, `# ${name}\n`);
    return file;
  });
  const folder = path.join(home.docs, "catatan");
  mkdirSync(folder);
  writeFileSync(path.join(folder, "isi.md"), "# Isi\n");
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  await app.execute(`
    window.__sameLife = true;
    window.__dragEvents = [];
    for (const type of ["dragenter", "dragover", "drop"]) {
      window.addEventListener(type, (event) => window.__dragEvents.push(type), true);
    }`);

  await dropOnWindow(app, files);
  await app.waitFor(async () => (await app.texts(".tab-bar > .tab > span")).length === 3, {
    message: "the dropped files' tabs",
  });
  assert.deepEqual(await app.texts(".tab-bar > .tab > span"), [
    "SELAMAT_DATANG.md",
    "satu.md",
    "dua.md",
  ]);
  assert.equal(await app.text(".tab.active > span"), "dua.md");

  await dropOnWindow(app, [folder]);
  await app.waitForText(".sidebar", "isi.md");
  assert.equal((await app.texts(".tab-bar > .tab > span")).length, 3, "a folder opens no tab");

  assert.equal(
    await app.execute("return location.origin + location.pathname;"),
    `${PAGE_ORIGIN}/index.html`,
  );
  assert.equal(
    await app.execute("return window.__sameLife === true;"),
    true,
    "the page was not replaced",
  );
  assert.deepEqual(await app.execute("return window.__dragEvents;"), [], "the page saw no drop");
  assert.equal(await app.stop(), 0);
});
