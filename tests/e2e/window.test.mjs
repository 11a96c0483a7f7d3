// Closing the main window the way a user does: the window manager's close
// request (title bar button, Alt+F4) ends the program normally.

import assert from "node:assert/strict";
import { test } from "node:test";
import { fixture } from "./index.mjs";
import { mainWindows, requestWindowClose } from "./lib/ui.mjs";

test("a close request to the main window ends the program with status 0", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const app = await startApp({ home: makeHome() });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  const pid = await app.pid();
  assert.equal((await mainWindows(app)).length, 1, "one main window is shown");

  await requestWindowClose(app);
  assert.equal(await app.exitStatus(), 0);
  assert.throws(() => process.kill(pid, 0), { code: "ESRCH" }, "the process is gone");
  assert.deepEqual(await mainWindows(app), []);
});
