// The desktop's keys: stepping through and picking tabs, zoom (kept across
// starts, also by the wheel with Control held) and full screen.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";
import { Key, fixture, sleep } from "./index.mjs";
import { waitForWindow } from "./lib/file-dialog.mjs";
import { MAIN_WINDOW_TITLE } from "./lib/ui.mjs";
import { startWindowManager } from "./lib/window-manager.mjs";

const xdotool = promisify(execFile).bind(null, "xdotool");

async function readerWith(t, names, home) {
  const { makeHome, startApp } = fixture(t);
  home ??= makeHome();
  const paths = names.map((name) => {
    const file = path.join(home.docs, name);
    writeFileSync(file, `# ${name}\n`);
    return file;
  });
  const app = await startApp({ home, args: ["--automation", ...paths] });
  if (names.length) await app.waitForText(".tab.active > span", names.at(-1));
  else await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  return { app, home, startApp };
}

test("Control+Tab, Control+Shift+Tab, Control+PageDown and Control+PageUp step through the tabs, wrapping; Alt+number picks one", async (t) => {
  const { app } = await readerWith(t, ["a.md", "b.md"]);
  const steps = [
    [[Key.Control, Key.Tab], "SELAMAT_DATANG.md"],
    [[Key.Control, Key.Tab], "a.md"],
    [[Key.Control, Key.Shift, Key.Tab], "SELAMAT_DATANG.md"],
    [[Key.Control, Key.Shift, Key.Tab], "b.md"],
    [[Key.Control, Key.PageDown], "SELAMAT_DATANG.md"],
    [[Key.Control, Key.PageUp], "b.md"],
    [[Key.Control, Key.PageUp], "a.md"],
    [[Key.Alt, "1"], "SELAMAT_DATANG.md"],
    [[Key.Alt, "3"], "b.md"],
    [[Key.Alt, "9"], "b.md"],
    [[Key.Alt, "2"], "a.md"],
  ];
  for (const [keys, expected] of steps) {
    await app.keys(...keys);
    await app.waitForText(".tab.active > span", expected).catch((error) => {
      error.message = `after ${keys.join("+")}: ${error.message}`;
      throw error;
    });
  }
  // And through the display's own keyboard, where the engine names Shift+Tab's key differently.
  const window = await waitForWindow(MAIN_WINDOW_TITLE, { env: app.home.env });
  await xdotool(["windowfocus", "--sync", window], { env: app.home.env });
  await xdotool(["key", "ctrl+shift+Tab"], { env: app.home.env });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  assert.equal(await app.stop(), 0);
});

test("Control+plus, Control+minus and Control+0 zoom the view, the level is kept for the next start, and the wheel with Control zooms too", async (t) => {
  const { app, home, startApp } = await readerWith(t, []);
  const width = () => app.execute("return window.innerWidth;");
  const full = await width();
  await app.keys(Key.Control, "+");
  await app.keys(Key.Control, "=");
  await app.waitFor(async () => Math.abs((await width()) - full / 1.25) <= 2, {
    message: "the view at 125 %",
  });
  await app.keys(Key.Control, "-");
  await app.waitFor(async () => Math.abs((await width()) - full / 1.1) <= 2, {
    message: "the view at 110 %",
  });
  assert.equal(await app.localStorage("quillview-zoom"), "1.1");
  assert.equal(await app.stop(), 0);

  const again = await startApp({ home });
  await again.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  const widthAgain = () => again.execute("return window.innerWidth;");
  await again.waitFor(async () => Math.abs((await widthAgain()) - full / 1.1) <= 2, {
    message: "the kept level at the next start",
  });

  // A real wheel notch, through the display, with Control held down.
  const window = await waitForWindow(MAIN_WINDOW_TITLE, { env: home.env });
  const env = { env: home.env };
  await xdotool(["mousemove", "--window", window, "500", "400"], env);
  await xdotool(["keydown", "ctrl", "click", "4", "keyup", "ctrl"], env);
  await again.waitFor(async () => Math.abs((await widthAgain()) - full / 1.25) <= 2, {
    message: "the wheel to zoom in a step",
  });

  await again.keys(Key.Control, "0");
  await again.waitFor(async () => (await widthAgain()) === full, { message: "the view at 100 %" });
  assert.equal(await again.stop(), 0);
});

test("F11 toggles full screen", async (t) => {
  await startWindowManager(t, process.env);
  const { app } = await readerWith(t, []);
  const size = () => app.execute("return [window.innerWidth, window.innerHeight];");
  const screen = await app.execute("return [screen.width, screen.height];");
  const before = await size();
  assert.notDeepEqual(before, screen);
  await app.keys(Key.F11);
  await app.waitFor(async () => (await size()).join() === screen.join(), {
    message: "the window to fill the screen",
  });
  await app.keys(Key.F11);
  await app.waitFor(async () => (await size()).join() === before.join(), {
    message: "the window back at its size",
  });
  await sleep(100);
  assert.equal(await app.stop(), 0);
});
