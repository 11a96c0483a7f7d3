// The reader starts: the welcome document, the file dialog, the stored
// recent-files list and the ways the process ends.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fixture } from "./index.mjs";
import { processesUsing } from "./lib/temp-home.mjs";

const WELCOME = "SELAMAT_DATANG.md";
const ACTIVE_TAB_LABEL = ".tab.active > span";

// A stretch of the document's text that shows the same whether the view
// renders Markdown or plain text: the longest run between inline markers.
function visibleFragment(markdown) {
  const line = markdown.split(/\r?\n/).find((text) => /^\p{L}/u.test(text.trim()));
  assert.ok(line, "the document has a line of prose");
  return line
    .split(/\*+|_+|`+|~~/)
    .map((piece) => piece.trim())
    .sort((a, b) => b.length - a.length)[0];
}

async function waitForActiveDocument(app, label) {
  await app.waitForText(ACTIVE_TAB_LABEL, (text) => text === label);
}

test("start-up writes the welcome document beside the program and opens it in a tab", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  assert.equal(existsSync(home.welcomeFile), false);

  const app = await startApp({ home });
  await waitForActiveDocument(app, WELCOME);

  const written = readFileSync(home.welcomeFile, "utf8");
  assert.ok(written.length > 0, "the welcome file has content");
  await app.waitForText(".content", visibleFragment(written));
  assert.deepEqual(await app.texts(".tab > span"), [WELCOME]);
  assert.deepEqual(await app.recentFiles(), [home.welcomeFile]);
});

// What the web processes started for `home` have in their environment as
// `name`, one value each (null where it is not set).
function webProcessVariable(home, name) {
  return processesUsing(home.root)
    .filter((pid) => readFileSync(`/proc/${pid}/comm`, "latin1").startsWith("WebKitWebProces"))
    .map((pid) => {
      const entries = readFileSync(`/proc/${pid}/environ`, "latin1").split("\0");
      return entries.find((entry) => entry.startsWith(`${name}=`))?.slice(name.length + 1) ?? null;
    });
}

test("the web processes start with the script engine's highest tier off, unless the user set it", async (t) => {
  const { makeHome, startApp } = fixture(t);
  for (const [given, expected] of [
    [undefined, "0"],
    ["1", "1"],
  ]) {
    const home = makeHome();
    delete home.env.JSC_useFTLJIT;
    if (given !== undefined) home.env.JSC_useFTLJIT = given;
    const app = await startApp({ home });
    await waitForActiveDocument(app, WELCOME);
    const values = webProcessVariable(home, "JSC_useFTLJIT");
    assert.ok(values.length > 0, "a web process runs");
    assert.deepEqual([...new Set(values)], [expected], `set to ${given ?? "nothing"} by the user`);
    await app.stop();
  }
});

test("an existing welcome file is shown as it is and never overwritten", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const custom = "# Catatan saya\n\nTeks milik pengguna 4711 tetap utuh.\n";
  writeFileSync(home.welcomeFile, custom);

  const app = await startApp({ home });
  await waitForActiveDocument(app, WELCOME);
  await app.waitForText(".content", "Teks milik pengguna 4711 tetap utuh.");
  assert.equal(readFileSync(home.welcomeFile, "utf8"), custom);
});

test("a document chosen in the file dialog gets a tab, is recorded, and stays recorded after a restart", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const document = path.join(home.docs, "catatan uji ü.md");
  writeFileSync(document, "# Dokumen uji\n\nIsi dokumen uji nomor 9137.\n");

  const first = await startApp({ home });
  await waitForActiveDocument(first, WELCOME);
  await first.click(".tab.active .tab-close");
  await first.waitFor(async () => (await first.$$(".tab")).length === 0, {
    message: "no tab left",
  });
  await first.waitForText(".empty-state", "Open a .md file to get started");

  // A cancelled dialog changes nothing.
  await first.click(".empty-state .btn-primary");
  await first.cancelFileDialog();
  await first.waitForText(".empty-state", "Open a .md file to get started");
  assert.deepEqual(await first.$$(".tab"), []);
  assert.deepEqual(await first.recentFiles(), [home.welcomeFile]);

  await first.click(".empty-state .btn-primary");
  await first.chooseInFileDialog(document);
  await waitForActiveDocument(first, "catatan uji ü.md");
  await first.waitForText(".content", "Isi dokumen uji nomor 9137.");
  assert.deepEqual(await first.texts(".tab > span"), ["catatan uji ü.md"]);
  assert.deepEqual(await first.recentFiles(), [document, home.welcomeFile]);
  assert.equal(await first.stop(), 0);

  const second = await startApp({ home });
  await waitForActiveDocument(second, WELCOME);
  // The start-up open records the welcome document again, ahead of the rest.
  assert.deepEqual(await second.recentFiles(), [home.welcomeFile, document]);
});

const ENDINGS = [
  { how: "the WebDriver session is deleted (the window closes)", end: (app) => app.stop() },
  {
    how: "the program receives SIGTERM",
    end: (app) => app.signal("SIGTERM").then(() => app.exitStatus()),
  },
];

for (const { how, end } of ENDINGS) {
  test(`the program ends with status 0 when ${how}`, async (t) => {
    const { makeHome, startApp } = fixture(t);
    const app = await startApp({ home: makeHome() });
    await waitForActiveDocument(app, WELCOME);
    const pid = await app.pid();

    assert.equal(await end(app), 0);
    assert.throws(() => process.kill(pid, 0), { code: "ESRCH" }, "the process is gone");
  });
}

test("without a display the program ends with status 101 and says why on its error stream", (t) => {
  const { makeHome } = fixture(t);
  const home = makeHome();
  const env = { ...home.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;

  const run = spawnSync(home.binary, [], { env, encoding: "utf8", timeout: 20_000 });
  assert.equal(run.error, undefined);
  assert.equal(run.status, 101, `stderr: ${run.stderr}`);
  assert.match(run.stderr, /error/i);
  assert.match(run.stderr, /display/i, "the message names the missing display");
});
