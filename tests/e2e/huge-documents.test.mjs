// Documents far beyond any sensible size, opened through the folder list:
// each either opens or fails with "out of memory", and neither way may the
// program crash, hang, blank the window or lose its other tabs.
//
// SLOW: the documents are written to disk as real text (2 GB, 200 MB and
// 50 MB; about 3 GB of writes) and the host reads the 200 MB one whole while
// the window waits, as every read does. The file takes a minute or two.

import assert from "node:assert/strict";
import { closeSync, mkdirSync, openSync, rmSync, writeFileSync, writeSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import {
  WELCOME,
  assertUnchanged,
  clickFileItem,
  openFolder,
  pageState,
  settleHost,
  waitForActiveTab,
} from "./fixtures/faults/page-helpers.mjs";
import { fixture } from "./index.mjs";
import { menuItem, menuTrigger, openMenu, tabCloseButton } from "./lib/ui.mjs";

const MB = 1024 * 1024;
const SMALL = "kecil.md";
const SMALL_TEXT = "Dokumen kecil 7341.";
const HUGE_2GB = "dua-gb.md";
const HUGE_200MB = "dua-ratus-mb.md";
const ONE_LINE = "satu-baris.md";

// Writes `bytes` bytes of `pattern` repeated, in 8 MB writes.
function writeRepeated(file, pattern, bytes) {
  const chunk = Buffer.from(pattern.repeat(Math.ceil((8 * MB) / pattern.length)));
  const fd = openSync(file, "w");
  try {
    for (let written = 0; written < bytes;) {
      const count = Math.min(chunk.length, bytes - written);
      writeSync(fd, chunk, 0, count);
      written += count;
    }
  } finally {
    closeSync(fd);
  }
}

const PARAGRAPHS =
  "## Bagian\n\nParagraf panjang dengan *penekanan*, `kode` dan [tautan](https://example.org).\n\n" +
  "- butir satu\n- butir dua\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n";

// One line without a line end; markup a page must never run sits in it.
const SCRIPT_BAIT =
  "kata *tebal* `kode` <script>window.__hugeScriptRan = true</script> " +
  '<img src="x" onerror="window.__hugeScriptRan = true"> ';

// The window answers: its File menu opens and closes, and a small document
// opens from the folder list and shows its text.
async function assertWindowAnswers(app, what) {
  const started = Date.now();
  await openMenu(app, "File");
  await menuItem(app, "Open File", { timeout: 30_000 });
  await app.click(await menuTrigger(app, "File"));
  await app.waitFor(async () => (await app.$$(".menu-dropdown")).length === 0, {
    message: "the File menu to close",
  });
  await clickFileItem(app, SMALL);
  await waitForActiveTab(app, SMALL, { timeout: 30_000 });
  await app.waitForText(".content", SMALL_TEXT, { timeout: 30_000 });
  return `${what}: the window answered in ${Date.now() - started} ms`;
}

// A read straight from the page that hands back only the outcome's kind,
// never the text itself.
async function readOutcome(app, file) {
  return app.executeAsync(
    `
    const done = arguments[arguments.length - 1];
    window.webkit.messageHandlers.quillview
      .postMessage(JSON.stringify({ command: "read_md_file", args: { path: arguments[0] } }))
      .then((raw) => {
        const reply = JSON.parse(raw);
        done("error" in reply ? { error: reply.error } : { length: reply.ok.length });
      }, (error) => done({ bridge: String(error) }));
  `,
    file,
  );
}

async function activateTab(app, label) {
  const labels = await app.texts(".tab > span");
  await app.click((await app.$$(".tab"))[labels.indexOf(label)]);
  await waitForActiveTab(app, label);
}

function assertAlive(app, pid) {
  assert.doesNotThrow(() => process.kill(pid, 0), "the program still runs");
}

test("huge documents open or fail with out of memory, and the window keeps answering", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const folder = path.join(home.docs, "besar");
  mkdirSync(folder);
  const file = (name) => path.join(folder, name);
  writeFileSync(file(SMALL), `# Kecil\n\n${SMALL_TEXT}\n`);
  writeRepeated(file(HUGE_2GB), PARAGRAPHS, 2048 * MB);
  writeRepeated(file(HUGE_200MB), PARAGRAPHS, 200 * MB);
  writeRepeated(file(ONE_LINE), SCRIPT_BAIT, 50 * MB);

  const app = await startApp({ home });
  await waitForActiveTab(app, WELCOME);
  await openFolder(app, folder, [HUGE_2GB, HUGE_200MB, SMALL, ONE_LINE]);
  await clickFileItem(app, SMALL);
  await waitForActiveTab(app, SMALL);
  const pid = await app.pid();

  await t.test("2 GB: more than a script string can hold, refused before it is read", async () => {
    const before = await pageState(app);
    const started = Date.now();
    await clickFileItem(app, HUGE_2GB);
    await settleHost(app);
    assert.ok(Date.now() - started < 10_000, "refused at once, without reading the file");
    await assertUnchanged(app, before, `opening ${HUGE_2GB}`);
    assert.deepEqual(await readOutcome(app, file(HUGE_2GB)), {
      error: "out of memory",
    });
    assertAlive(app, pid);
    t.diagnostic(await assertWindowAnswers(app, HUGE_2GB));
    rmSync(file(HUGE_2GB));
  });

  await t.test("200 MB: opens, or fails with out of memory and changes nothing", async () => {
    const before = await pageState(app);
    const started = Date.now();
    await clickFileItem(app, HUGE_200MB);
    // The host answers in order: this returns once the read is answered.
    await settleHost(app, { pause: 1_000 });
    const answered = Date.now() - started;
    let opened = true;
    try {
      await waitForActiveTab(app, HUGE_200MB, { timeout: 120_000 });
    } catch {
      opened = false;
    }
    t.diagnostic(
      `${HUGE_200MB}: host answered after ${answered} ms, ` +
        (opened ? `tab shown after ${Date.now() - started} ms` : "no tab"),
    );
    assertAlive(app, pid);
    if (opened) {
      await app.waitForText(".markdown-body", "Paragraf panjang dengan", {
        timeout: 60_000,
      });
    } else {
      await assertUnchanged(app, before, `opening ${HUGE_200MB}`);
      assert.deepEqual(await readOutcome(app, file(HUGE_200MB)), {
        error: "out of memory",
      });
    }
    t.diagnostic(await assertWindowAnswers(app, HUGE_200MB));
  });

  await t.test(
    "50 MB on one line: the window keeps answering and nothing in it runs",
    async (st) => {
      const started = Date.now();
      await clickFileItem(app, ONE_LINE);
      await waitForActiveTab(app, ONE_LINE, { timeout: 120_000 });
      st.diagnostic(`${ONE_LINE}: tab shown after ${Date.now() - started} ms`);
      assertAlive(app, pid);
      st.diagnostic(await assertWindowAnswers(app, ONE_LINE));

      await activateTab(app, ONE_LINE);
      // One block that long is not rendered: the text itself shows, plainly.
      await app.waitForText(".render-failure", "its text is shown as is", { timeout: 30_000 });
      await app.waitForText(".render-failure-text", "kata *tebal*", { timeout: 30_000 });
      assert.equal(await app.execute("return window.__hugeScriptRan ?? null;"), null);
      assert.equal(
        await app.execute(
          "return document.querySelectorAll('.markdown-body script, .markdown-body img').length;",
        ),
        0,
        "the document's markup stays text",
      );
      await app.click(await tabCloseButton(app, ONE_LINE));
      await app.waitFor(async () => !(await app.texts(".tab > span")).includes(ONE_LINE), {
        message: `the tab ${ONE_LINE} to close`,
      });
      st.diagnostic(await assertWindowAnswers(app, `${ONE_LINE} closed`));
    },
  );

  // Every tab opened before stays, whatever became of the huge ones.
  const tabs = await app.texts(".tab > span");
  assert.deepEqual(
    tabs.filter((label) => label === WELCOME || label === SMALL),
    [WELCOME, SMALL],
  );
  assert.equal(await app.stop(), 0);
});
