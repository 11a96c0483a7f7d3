// Nothing a user opens may hurt, hang or blank the reader: files that vanish,
// change or cannot be read, folders that go away, names the system cannot
// spell, a read-only program folder, damaged stored preferences, and the
// window closing in the middle of a read. Every failure leaves the page as it
// was, and the host keeps answering.

import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import {
  appendFileSync,
  existsSync,
  mkdirSync,
  readFileSync,
  rmSync,
  symlinkSync,
  unlinkSync,
  writeFileSync,
} from "node:fs";
import path from "node:path";
import { test } from "node:test";
import {
  WELCOME,
  assertUnchanged,
  callHost,
  clickFileItem,
  fileItemLabels,
  openFolder,
  pageState,
  settleHost,
  waitForActiveTab,
} from "./fixtures/faults/page-helpers.mjs";
import { fixture } from "./index.mjs";
import { processesUsing } from "./lib/temp-home.mjs";
import {
  chooseMenuEntry,
  dropdownOutline,
  menuTrigger,
  openMenu,
  requestWindowClose,
} from "./lib/ui.mjs";

const EMPTY_STATE_TEXT = "Open a .md file to get started";
const FIXTURES = path.join(path.dirname(new URL(import.meta.url).pathname), "fixtures", "faults");

// --- files ----------------------------------------------------------------

function utf16WithBom(text) {
  return Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, "utf16le")]);
}

// Proves the program's folder really refuses writes before a test relies on
// it; answers the reason when it cannot be made read-only here.
function makeReadOnly(folder) {
  try {
    execFileSync("mount", ["--bind", folder, folder], { stdio: "pipe" });
  } catch (error) {
    return `a bind mount is not permitted here: ${error.stderr || error.message}`;
  }
  try {
    execFileSync("mount", ["-o", "remount,ro,bind", folder], { stdio: "pipe" });
    writeFileSync(path.join(folder, "probe"), "");
  } catch (error) {
    if (error.code === "EROFS") return null;
    execFileSync("umount", ["-l", folder]);
    return `the bind mount could not be made read-only: ${error.stderr || error.message}`;
  }
  execFileSync("umount", ["-l", folder]);
  return "the read-only bind mount still accepts writes";
}

// --- tests ----------------------------------------------------------------

test("entries that vanish, change kind or cannot be read open nothing and leave the page working", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const folder = path.join(home.docs, "berkas");
  mkdirSync(folder);
  const file = (name) => path.join(folder, name);

  writeFileSync(file("baik.md"), "# Baik\n\nDokumen yang sehat 5521.\n");
  writeFileSync(file("dihapus.md"), "# Dihapus\n");
  writeFileSync(file("jadi-folder.md"), "# Jadi folder\n");
  writeFileSync(file("tautan-putus.md"), "# Tautan\n");
  writeFileSync(file("utf16.md"), utf16WithBom("# Halo dari UTF-16\n\nTeks.\n"));
  writeFileSync(file("biner.md"), readFileSync(path.join(FIXTURES, "binary.md")));
  execFileSync("mkfifo", [file("antrian.md")]);
  // A name that is not UTF-8: the list can only show it with U+FFFD, and the
  // path the page gets back names no file.
  writeFileSync(Buffer.from(`${folder}/nama-\xff\xfe.md`, "latin1"), "# Tidak terbaca\n");

  const app = await startApp({ home });
  await waitForActiveTab(app, WELCOME);
  const labels = [
    "antrian.md",
    "baik.md",
    "biner.md",
    "dihapus.md",
    "jadi-folder.md",
    "nama-\uFFFD\uFFFD.md",
    "tautan-putus.md",
    "utf16.md",
  ];
  await openFolder(app, folder, labels);

  // Between listing and opening: gone, a folder now, a link to nothing.
  unlinkSync(file("dihapus.md"));
  rmSync(file("jadi-folder.md"));
  mkdirSync(file("jadi-folder.md"));
  rmSync(file("tautan-putus.md"));
  symlinkSync(path.join(folder, "tidak-ada.md"), file("tautan-putus.md"));

  const before = await pageState(app);
  assert.deepEqual(before.tabs, [WELCOME]);
  const failing = [
    { label: "dihapus.md", error: /No such file or directory \(os error 2\)/ },
    { label: "jadi-folder.md", error: /Is a directory \(os error 21\)/ },
    {
      label: "tautan-putus.md",
      error: /No such file or directory \(os error 2\)/,
    },
    { label: "utf16.md", error: /^stream did not contain valid UTF-8$/ },
    { label: "biner.md", error: /^stream did not contain valid UTF-8$/ },
    {
      label: "nama-\uFFFD\uFFFD.md",
      error: /No such file or directory \(os error 2\)/,
    },
    // A FIFO without a writer would block a plain read forever.
    { label: "antrian.md", error: /./ },
  ];
  for (const { label, error } of failing) {
    await t.test(`${label} opens nothing`, async () => {
      const started = Date.now();
      await clickFileItem(app, label);
      await settleHost(app);
      assert.ok(Date.now() - started < 5_000, `${label} is answered at once`);
      await assertUnchanged(app, before, `opening ${label}`);
      assert.equal((await app.$$(".file-item.opened")).length, 0);

      const reply = await callHost(app, "read_md_file", {
        path: path.join(folder, label),
      });
      assert.equal(reply.ok, undefined, `${label} is not answered as a document`);
      assert.match(reply.error, error);
    });
  }

  // The page still works: the healthy entry opens and is marked.
  await clickFileItem(app, "baik.md");
  await waitForActiveTab(app, "baik.md");
  await app.waitForText(".content", "Dokumen yang sehat 5521.");
  assert.deepEqual(await app.texts(".tab > span"), [WELCOME, "baik.md"]);
  assert.deepEqual(await fileItemLabels(app, ".file-item.opened"), ["baik.md"]);
  assert.deepEqual(await app.recentFiles(), [file("baik.md"), home.welcomeFile]);
  assert.equal(await app.stop(), 0);
});

// What the growing file may show: its heading, then whole lines in order;
// only the last may be cut short.
function assertStartOfGrowingFile(shown) {
  assert.equal(shown[0], "Tumbuh");
  shown.slice(1).forEach((line, index) => {
    const expected = `Baris ${index + 1}: ü`;
    if (index === shown.length - 2)
      assert.ok(expected.startsWith(line), `${line} starts ${expected}`);
    else assert.equal(line, expected);
  });
}

// The rendered blocks' texts: the heading, then one paragraph per line.
function shownLines(app) {
  return app.execute(
    `return [...document.querySelectorAll(".markdown-body h1, .markdown-body p")].map((block) => block.textContent);`,
  );
}

async function activateTab(app, label) {
  const labels = await app.texts(".tab > span");
  await app.click((await app.$$(".tab"))[labels.indexOf(label)]);
  await waitForActiveTab(app, label);
}

test("a file that grows while it is read opens whole or not at all", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const folder = path.join(home.docs, "tumbuh");
  mkdirSync(folder);
  const growing = path.join(folder, "tumbuh.md");
  writeFileSync(growing, "# Tumbuh\n\n");
  writeFileSync(path.join(folder, "tenang.md"), "Dokumen tenang 8080.\n");

  const app = await startApp({ home });
  await waitForActiveTab(app, WELCOME);
  await openFolder(app, folder, ["tenang.md", "tumbuh.md"]);

  // Each line is appended in two writes split inside "ü", with a pause
  // between them, so a read often ends in the middle of a character.
  const writer = spawn(process.execPath, [path.join(FIXTURES, "append-split-lines.mjs"), growing], {
    stdio: ["ignore", "ignore", "inherit"],
  });
  const writerEnded = new Promise((resolve) => writer.once("exit", resolve));
  t.after(() => writer.kill("SIGKILL"));

  const outcomes = [];
  for (let round = 0; round < 8; round += 1) {
    await clickFileItem(app, "tumbuh.md");
    await clickFileItem(app, "tenang.md");
    // Answers arrive in order: once the calm document is active, the read of
    // the growing one has been answered too.
    await waitForActiveTab(app, "tenang.md");
    if (!(await app.texts(".tab > span")).includes("tumbuh.md")) {
      outcomes.push("refused");
      continue;
    }
    await activateTab(app, "tumbuh.md");
    const shown = await shownLines(app);
    assertStartOfGrowingFile(shown);
    outcomes.push(`${shown.length - 1} lines`);
  }
  writer.kill("SIGTERM");
  await writerEnded;
  // Stopped between the two halves of "ü", the file ends in half a
  // character, which the host rightly refuses: finish the line.
  if (readFileSync(growing).at(-1) === 0xc3)
    appendFileSync(growing, Buffer.from([0xbc, 0x0a, 0x0a]));
  t.diagnostic(`outcomes while growing: ${outcomes.join(", ")}`);

  // Opened once the writer has stopped: the whole new text.
  const lines = readFileSync(growing, "utf8").split("\n").filter(Boolean);
  assert.ok(lines.length > 20, `the writer appended lines (${lines.length})`);
  await clickFileItem(app, "tumbuh.md");
  await waitForActiveTab(app, "tumbuh.md");
  await app.waitForText(".markdown-body", lines.at(-1));
  const shown = await shownLines(app);
  assertStartOfGrowingFile(shown);
  assert.equal(shown.length, lines.length);
  // One tab each, in whichever order the first successful reads came.
  assert.deepEqual((await app.texts(".tab > span")).sort(), [WELCOME, "tenang.md", "tumbuh.md"]);
  assert.equal(await app.stop(), 0);
});

test("a folder removed while it is listed opens nothing, and listing it again fails quietly", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const folder = path.join(home.docs, "sementara");
  mkdirSync(folder);
  writeFileSync(path.join(folder, "satu.md"), "# Satu\n");
  writeFileSync(path.join(folder, "dua.md"), "# Dua\n");

  const app = await startApp({ home });
  await waitForActiveTab(app, WELCOME);
  await openFolder(app, folder, ["dua.md", "satu.md"]);
  rmSync(folder, { recursive: true });

  const before = await pageState(app);
  for (const label of ["dua.md", "satu.md"]) {
    await clickFileItem(app, label);
    await settleHost(app);
    await assertUnchanged(app, before, `opening ${label} from the removed folder`);
  }
  assert.deepEqual(await fileItemLabels(app), ["dua.md", "satu.md"], "the list stays as it was");

  const reply = await callHost(app, "get_file_list", { path: folder });
  assert.match(reply.error, /No such file or directory \(os error 2\)/);

  // Made again, empty: listing it now shows that nothing is there.
  mkdirSync(folder);
  await openFolder(app, folder, []);
  await app.waitForText(".file-list .sidebar-empty", "No .md files found");
  assert.deepEqual((await pageState(app)).tabs, before.tabs);
  assert.equal(await app.stop(), 0);
});

test("with the program's folder read-only and no welcome file, start-up goes on to the empty state", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const refusal = makeReadOnly(home.binDir);
  if (refusal) {
    t.skip(refusal);
    return;
  }
  let app;
  try {
    app = await startApp({ home });
    await app.waitForText(".empty-state", EMPTY_STATE_TEXT);
    // The start-up open has been answered (and refused) once the host answers again.
    await settleHost(app);
    assert.deepEqual(await app.$$(".tab"), []);
    await app.waitForText(".empty-state", EMPTY_STATE_TEXT);
    assert.equal(existsSync(home.welcomeFile), false);
    assert.deepEqual(await callHost(app, "get_sample_path", {}), {
      ok: home.welcomeFile,
    });
    assert.equal(await app.recentFiles(), null, "nothing was recorded");
    assert.equal(await app.stop(), 0);
  } finally {
    await app?.stop().catch(() => undefined);
    execFileSync("umount", ["-l", home.binDir]);
  }
});

// --- stored preferences -----------------------------------------------------

const TWENTY = Array.from({ length: 20 }, (_, i) => `r${String(i + 1).padStart(2, "0")}.md`);

// Each case is written in one run and read back by the next start.
const STORED_CASES = [
  {
    recent: "not json",
    theme: "",
    menu: ["(empty) (disabled)"],
    applied: "dark",
  },
  {
    recent: '{"a":1}',
    theme: "purple",
    menu: ["(empty) (disabled)"],
    applied: "purple",
  },
  { recent: "[1,2]", theme: "", menu: ["(empty) (disabled)"], applied: "dark" },
  { recent: "twenty", theme: "purple", menu: TWENTY, applied: "purple" },
];

async function themeState(app) {
  return app.execute(`
    const root = document.documentElement;
    return {
      attribute: root.getAttribute("data-theme"),
      stored: localStorage.getItem("quillview-theme"),
      background: getComputedStyle(root).getPropertyValue("--bg").trim(),
    };
  `);
}

// The entries between "Recent Files" and "Clear Recent Files" in the File menu.
async function recentMenuEntries(app) {
  await openMenu(app, "File");
  const outline = await dropdownOutline(app);
  await app.click(await menuTrigger(app, "File"));
  await app.waitFor(async () => (await app.$$(".menu-dropdown")).length === 0, {
    message: "the File menu to close",
  });
  const entries = outline.slice(
    outline.indexOf("[Recent Files]") + 1,
    outline.indexOf("Clear Recent Files"),
  );
  return entries.filter((entry) => entry !== "---");
}

test("damaged or foreign stored preferences fall back without breaking the page", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  // An unreadable welcome document: the start-up open records nothing, so
  // the stored list is what the page read at start.
  mkdirSync(home.welcomeFile);
  const twentyPaths = TWENTY.map((name) => path.join(home.docs, name));
  writeFileSync(twentyPaths[14], "# Kelima belas\n\nDokumen nomor lima belas.\n");
  const storedRecent = (value) => (value === "twenty" ? JSON.stringify(twentyPaths) : value);
  const store = (app, { recent, theme }) =>
    app.execute(
      `localStorage.setItem("quillview-recent", arguments[0]);
       localStorage.setItem("quillview-theme", arguments[1]);`,
      storedRecent(recent),
      theme,
    );

  let app = await startApp({ home });
  await store(app, STORED_CASES[0]);
  assert.equal(await app.stop(), 0);

  let darkBackground;
  for (const [index, stored] of STORED_CASES.entries()) {
    await t.test(
      `recent ${JSON.stringify(stored.recent)}, theme ${JSON.stringify(stored.theme)}`,
      async () => {
        app = await startApp({ home });
        await app.waitForText(".empty-state", EMPTY_STATE_TEXT);
        await settleHost(app);
        assert.deepEqual(await app.$$(".tab"), []);

        const theme = await themeState(app);
        assert.equal(theme.attribute, stored.applied);
        assert.equal(theme.stored, stored.applied, "the theme is stored back as applied");
        darkBackground ??= theme.background;
        assert.equal(theme.background, darkBackground, "the dark palette shows");
        assert.notEqual(theme.background, "");

        assert.deepEqual(await recentMenuEntries(app), stored.menu);
        assert.equal(
          await app.localStorage("quillview-recent"),
          storedRecent(stored.recent),
          "the stored list stays as it was until the next recording",
        );

        const next = STORED_CASES[index + 1];
        if (next) await store(app, next);
        assert.equal(await app.stop(), 0);
      },
    );
  }

  // The long list still works: an entry opens and the next recording cuts it to ten.
  app = await startApp({ home });
  await chooseMenuEntry(app, "File", "r15.md");
  await waitForActiveTab(app, "r15.md");
  await app.waitForText(".content", "Dokumen nomor lima belas.");
  assert.deepEqual(await app.recentFiles(), [
    twentyPaths[14],
    ...twentyPaths.filter((_, i) => i !== 14).slice(0, 9),
  ]);
  assert.equal(await app.stop(), 0);
});

// --- ending during a read ---------------------------------------------------

function writeBigDocument(file, bytes) {
  const block = Buffer.from(
    "## Bagian\n\nParagraf panjang dengan *penekanan*, `kode` dan [tautan](https://example.org).\n\n" +
      "- butir satu\n- butir dua\n\n",
  );
  const chunk = Buffer.concat(
    Array.from({ length: Math.ceil((1 << 20) / block.length) }, () => block),
  );
  writeFileSync(file, "");
  for (let written = 0; written < bytes; written += chunk.length) {
    writeFileSync(file, chunk, { flag: "a" });
  }
}

const ENDINGS = [
  {
    how: "SIGTERM",
    end: (app) => app.signal("SIGTERM").then(() => app.exitStatus()),
  },
  { how: "the session is deleted", end: (app) => app.stop() },
  {
    how: "a close request to the window",
    end: (app) => requestWindowClose(app).then(() => app.exitStatus()),
  },
];

for (const { how, end } of ENDINGS) {
  test(`ending by ${how} while a big document is read exits with 0 and leaves no process`, async (t) => {
    const { makeHome, startApp } = fixture(t);
    const home = makeHome();
    const folder = path.join(home.docs, "besar");
    mkdirSync(folder);
    writeBigDocument(path.join(folder, "besar.md"), 50 * 1024 * 1024);

    const app = await startApp({ home });
    await waitForActiveTab(app, WELCOME);
    await openFolder(app, folder, ["besar.md"]);
    const pid = await app.pid();

    await clickFileItem(app, "besar.md");
    assert.equal(await end(app), 0);
    assert.throws(() => process.kill(pid, 0), { code: "ESRCH" }, "the program is gone");
    await app.stop();
    await app.waitFor(() => processesUsing(home.root).length === 0, {
      timeout: 15_000,
      message: () => `no process of this run left (left: ${processesUsing(home.root).join(", ")})`,
    });
  });
}
