// Documents named on the command line, handed over by a later start of the
// program to the reader already running in the session, and the two
// informational flags.

import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fixture, waitFor } from "./index.mjs";
import { shownTexts } from "./lib/accessibility.mjs";
import { runPlain } from "./lib/plain-run.mjs";
import { findWindows } from "./lib/file-dialog.mjs";
import { MAIN_WINDOW_TITLE, requestWindowClose } from "./lib/ui.mjs";

const WELCOME = "SELAMAT_DATANG.md";

const tabLabels = (app) => app.texts(".tab-bar > .tab > span");

function writeDocs(home, documents) {
  for (const [name, text] of Object.entries(documents)) {
    mkdirSync(path.dirname(path.join(home.docs, name)), { recursive: true });
    writeFileSync(path.join(home.docs, name), text);
  }
}

test("files named at start open after the welcome tab, in order, the last active; an unreadable one is told on the error stream", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  writeDocs(home, {
    "satu.md": "# Satu\n",
    "dua.md": "# Dua\n",
    "biner.md": Buffer.from([0xff, 0xfe]),
  });
  const docs = (name) => path.join(home.docs, name);
  const app = await startApp({
    home,
    args: ["--automation", docs("satu.md"), docs("hilang.md"), docs("biner.md"), docs("dua.md")],
  });
  await app.waitFor(async () => (await tabLabels(app)).length === 3, { message: "three tabs" });
  assert.deepEqual(await tabLabels(app), [WELCOME, "satu.md", "dua.md"]);
  assert.equal(await app.text(".tab.active > span"), "dua.md");
  assert.equal(await app.text("#markdown-content h1"), "Dua");
  await app.waitFor(() => app.output().includes(`quillview: ${docs("biner.md")}:`), {
    message: "the line for the file that is not UTF-8",
  });
  assert.match(app.output(), new RegExp(`quillview: ${docs("hilang.md")}: .+ \\(os error 2\\)`));
  assert.match(
    app.output(),
    new RegExp(`quillview: ${docs("biner.md")}: stream did not contain valid UTF-8`),
  );
  assert.deepEqual(await app.recentFiles(), [docs("dua.md"), docs("satu.md"), home.welcomeFile]);
  assert.equal(await app.stop(), 0);
});

test("a later start hands its files to the running reader, which opens them in its one window, and ends with 0 at once", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  writeDocs(home, { "pertama.md": "# Pertama\n", "sub/kedua.md": "# Kedua\n" });
  // Started as a user starts it: --automation would make it keep to itself.
  const first = runPlain(home, ["pertama.md"]);
  t.after(() => first.stop());
  await first.window();

  const started = Date.now();
  // A relative name, taken against the folder of the start that names it.
  const second = runPlain(home, ["kedua.md"], { cwd: path.join(home.docs, "sub") });
  const { code } = await second.exited;
  const took = Date.now() - started;
  assert.equal(code, 0, second.stderr());
  assert.ok(took < 5_000, `the second start ended after ${took} ms`);
  assert.equal(first.child.exitCode, null, "the first reader still runs");
  assert.equal((await findWindows(MAIN_WINDOW_TITLE, home.env)).length, 1, "one main window");

  // The running reader shows both documents (read as a screen reader reads
  // it: each tab's close button is named after its document)...
  const reader = { home, pid: async () => first.child.pid };
  await waitFor(
    async () => {
      const texts = await shownTexts(reader);
      return ["Close pertama.md", "Close kedua.md"].every((name) => texts.includes(name));
    },
    { timeout: 20_000, message: "the running reader to show both documents" },
  );
  // ...and keeps them in its recent files, in its profile: read back by a
  // driven reader after it has closed.
  await requestWindowClose({ home });
  assert.deepEqual(await first.exited, { code: 0, signal: null });
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  // The welcome document, opened again by this start, heads the list.
  assert.deepEqual(await app.recentFiles(), [
    home.welcomeFile,
    path.join(home.docs, "sub", "kedua.md"),
    path.join(home.docs, "pertama.md"),
  ]);
});

test("--help and --version print one line each and end with 0, without a display", async (t) => {
  const { makeHome } = fixture(t);
  const home = makeHome();
  for (const [flag, expected] of [
    ["--help", /^Usage: quillview \[FILE\.\.\.\]/],
    ["--version", /^quillview 1\.0\.1$/],
  ]) {
    const run = runPlain({ ...home, env: { ...home.env, DISPLAY: "" } }, [flag]);
    const { code } = await run.exited;
    assert.equal(code, 0, flag);
    const lines = run.stdout().split("\n").filter(Boolean);
    assert.equal(lines.length, 1, `${flag} prints one line`);
    assert.match(lines[0], expected);
  }
});
