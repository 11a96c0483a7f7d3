// What the installation tests share: the files an install must leave, the
// build's own cmake and cpack, readers for desktop entries and PNG headers,
// and the start-up check of an installed program in the real web view.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync, readdirSync, lstatSync, writeFileSync } from "node:fs";
import path from "node:path";
import { Key, fixture } from "../e2e/index.mjs";

export const APP_ID = "com.corvexlab.quillview";
export const WELCOME = "SELAMAT_DATANG.md";
export const PRIVATE_DIR = "lib/quillview";
export const BIN_LINK = "bin/quillview";
export const PRIVATE_EXECUTABLE = `${PRIVATE_DIR}/quillview`;
export const PRIVATE_WELCOME = `${PRIVATE_DIR}/${WELCOME}`;
export const PRIVATE_WEB_EXTENSION = `${PRIVATE_DIR}/web-extension/memory-hint.so`;
export const DESKTOP_ENTRY = `share/applications/${APP_ID}.desktop`;
export const METAINFO = `share/metainfo/${APP_ID}.metainfo.xml`;

// The hicolor theme folder of each packaged picture and its side in pixels.
export const PNG_ICONS = [
  { folder: "32x32", size: 32 },
  { folder: "128x128", size: 128 },
  { folder: "256x256", size: 256 },
].map(({ folder, size }) => ({ file: `share/icons/hicolor/${folder}/apps/${APP_ID}.png`, size }));
export const SCALABLE_ICON = `share/icons/hicolor/scalable/apps/${APP_ID}.svg`;

// Every file below the prefix, and nothing else.
export const INSTALLED_FILES = [
  BIN_LINK,
  PRIVATE_EXECUTABLE,
  PRIVATE_WELCOME,
  PRIVATE_WEB_EXTENSION,
  DESKTOP_ENTRY,
  METAINFO,
  ...PNG_ICONS.map(({ file }) => file),
  SCALABLE_ICON,
  "share/doc/quillview/copyright",
  "share/doc/quillview/changelog.gz",
  "share/man/man1/quillview.1.gz",
].sort();

export function buildDir() {
  const dir = process.env.QUILLVIEW_BUILD_DIR;
  if (!dir) throw new Error("QUILLVIEW_BUILD_DIR must name the build folder");
  return dir;
}

// Runs a command to its end and answers its standard output; a failure
// carries everything the command said.
export function run(command, args, { env = process.env, cwd } = {}) {
  const result = spawnSync(command, args, { env, cwd, encoding: "utf8", maxBuffer: 64 << 20 });
  if (result.error) throw result.error;
  assert.equal(
    result.status,
    0,
    `${command} ${args.join(" ")} ended with ${result.status}\n${result.stdout}\n${result.stderr}`,
  );
  return result.stdout;
}

// Installs the build into `destdir` with `prefix` and answers the folder
// that stands for the prefix.
export function installInto(destdir, prefix) {
  const cmake = process.env.QUILLVIEW_CMAKE ?? "cmake";
  run(cmake, ["--install", buildDir(), "--prefix", prefix], {
    env: { ...process.env, DESTDIR: destdir },
  });
  return path.join(destdir, prefix);
}

// Paths of everything below `root` that is not a folder, relative to it.
export function filesBelow(root, folder = "") {
  return readdirSync(path.join(root, folder), { withFileTypes: true })
    .flatMap((entry) => {
      const relative = path.posix.join(folder, entry.name);
      return entry.isDirectory() ? filesBelow(root, relative) : [relative];
    })
    .sort();
}

export function mode(file) {
  return lstatSync(file).mode & 0o7777;
}

// The keys of a desktop entry's [Desktop Entry] group.
export function readDesktopEntry(file) {
  const entry = {};
  let group = null;
  for (const line of readFileSync(file, "utf8").split("\n")) {
    const header = /^\[(.+)\]$/.exec(line);
    if (header) group = header[1];
    else if (group === "Desktop Entry" && /^[A-Za-z0-9-]+=/.test(line)) {
      const at = line.indexOf("=");
      entry[line.slice(0, at)] = line.slice(at + 1);
    }
  }
  return entry;
}

// Width and height from a PNG file's header chunk.
export function pngSize(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG", `${file} is a PNG picture`);
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// A stretch of the document's first line of prose that shows the same in
// the rendered view: the longest run between inline markers.
function visibleFragment(markdown) {
  const line = markdown.split(/\r?\n/).find((text) => /^\p{L}/u.test(text.trim()));
  assert.ok(line, "the document has a line of prose");
  return line
    .split(/\*+|_+|`+|~~/)
    .map((piece) => piece.trim())
    .sort((a, b) => b.length - a.length)[0];
}

const ACTIVE_TAB_LABEL = ".tab.active > span";

function waitForActiveDocument(app, label) {
  return app.waitForText(ACTIVE_TAB_LABEL, (text) => text === label);
}

// Starts the installed program through `launcher` (a link in bin/) with a
// throw-away home, and checks that it opens the welcome document that lies
// in its private folder and then a document chosen in the file dialog.
export async function checkInstalledProgram(t, { launcher, welcomeFile }) {
  const { makeHome, startApp } = fixture(t);
  const home = { ...makeHome({ binary: null }), binary: launcher, welcomeFile };
  const welcomeBefore = readFileSync(welcomeFile);
  const document = path.join(home.docs, "catatan terpasang.md");
  writeFileSync(document, "# Dokumen terpasang\n\nIsi dokumen terpasang nomor 5821.\n");

  const app = await startApp({ home });
  await waitForActiveDocument(app, WELCOME);
  await app.waitForText(".content", visibleFragment(welcomeBefore.toString("utf8")));
  // The program found the document beside its real path, not beside the link.
  assert.deepEqual(await app.recentFiles(), [welcomeFile]);
  // And its web process found the module in the private folder.
  assert.equal(
    await app.execute("return typeof window.__QUILLVIEW_ENGINE__?.documentAbandoned;"),
    "function",
  );

  await app.keys(Key.Control, "o");
  await app.chooseInFileDialog(document);
  await waitForActiveDocument(app, path.basename(document));
  await app.waitForText(".content", "Isi dokumen terpasang nomor 5821.");
  assert.deepEqual(await app.texts(".tab > span"), [WELCOME, path.basename(document)]);
  assert.deepEqual(await app.recentFiles(), [document, welcomeFile]);
  assert.equal(await app.stop(), 0);

  // As a file manager's "Open With" starts it: the document named on the command line.
  const opened = await startApp({ home, args: ["--automation", document] });
  await waitForActiveDocument(opened, path.basename(document));
  assert.deepEqual(await opened.texts(".tab > span"), [WELCOME, path.basename(document)]);
  assert.equal(await opened.stop(), 0);

  assert.deepEqual(readFileSync(welcomeFile), welcomeBefore, "the installed welcome file is kept");
}
