// `cmake --install` into a temporary DESTDIR: every file at its place, valid
// desktop metadata, and the installed program started through its bin/ link.

import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, readlinkSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fixture } from "../e2e/index.mjs";
import {
  APP_ID,
  BIN_LINK,
  DESKTOP_ENTRY,
  INSTALLED_FILES,
  METAINFO,
  PNG_ICONS,
  PRIVATE_DIR,
  PRIVATE_EXECUTABLE,
  PRIVATE_WEB_EXTENSION,
  PRIVATE_WELCOME,
  SCALABLE_ICON,
  WELCOME,
  checkInstalledProgram,
  filesBelow,
  installInto,
  mode,
  pngSize,
  readDesktopEntry,
  run,
} from "./installed-program.mjs";

const PREFIXES = ["/usr", "/opt/quillview"];

const EXPECTED_DESKTOP_ENTRY = {
  Type: "Application",
  Name: "quillview",
  Comment: "Lightweight Markdown reader",
  Exec: "quillview %F",
  Icon: APP_ID,
  Terminal: "false",
  Categories: "Office;Viewer;",
  MimeType: "text/markdown;text/x-markdown;",
};

let destdir;
const installed = new Map();

before(() => {
  // Canonical, because the program reports its folder with links resolved.
  destdir = realpathSync(mkdtempSync(path.join(tmpdir(), "quillview-install-")));
  for (const prefix of PREFIXES) {
    installed.set(prefix, installInto(path.join(destdir, prefix.replaceAll("/", "_")), prefix));
  }
});

after(() => {
  if (destdir && !process.env.QUILLVIEW_E2E_KEEP) rmSync(destdir, { recursive: true, force: true });
});

for (const prefix of PREFIXES) {
  test(`an install with the prefix ${prefix} puts every file in its place`, () => {
    const root = installed.get(prefix);
    assert.deepEqual(filesBelow(root), INSTALLED_FILES);

    const link = path.join(root, BIN_LINK);
    assert.equal(
      readlinkSync(link),
      path.relative(path.join(root, "bin"), path.join(root, PRIVATE_EXECUTABLE)),
    );
    assert.equal(realpathSync(link), path.join(root, PRIVATE_EXECUTABLE));
    assert.equal(mode(path.join(root, PRIVATE_EXECUTABLE)), 0o755);
    for (const file of INSTALLED_FILES.filter(
      (name) => name !== BIN_LINK && name !== PRIVATE_EXECUTABLE,
    )) {
      assert.equal(
        mode(path.join(root, file)),
        0o644,
        `${file} is readable by everyone, executable by none`,
      );
    }

    for (const { file, size } of PNG_ICONS) {
      assert.deepEqual(pngSize(path.join(root, file)), { width: size, height: size }, file);
    }
    assert.match(readFileSync(path.join(root, SCALABLE_ICON), "utf8"), /<svg[\s>]/);

    const entry = readDesktopEntry(path.join(root, DESKTOP_ENTRY));
    for (const [key, value] of Object.entries(EXPECTED_DESKTOP_ENTRY)) {
      assert.equal(entry[key], value, `desktop entry ${key}`);
    }
    const metainfo = readFileSync(path.join(root, METAINFO), "utf8");
    assert.match(metainfo, new RegExp(`<id>${APP_ID}</id>`));
    assert.match(
      metainfo,
      new RegExp(`<launchable type="desktop-id">${APP_ID}.desktop</launchable>`),
    );
    for (const type of entry.MimeType.split(";").filter(Boolean)) {
      assert.match(metainfo, new RegExp(`<mediatype>${type}</mediatype>`), `media type ${type}`);
    }
  });
}

const VALIDATORS = [
  { name: "desktop-file-validate", args: (root) => [path.join(root, DESKTOP_ENTRY)] },
  { name: "appstreamcli", args: (root) => ["validate", "--no-net", path.join(root, METAINFO)] },
];

for (const { name, args } of VALIDATORS) {
  test(`${name} accepts the installed file`, () => {
    const output = run(name, args(installed.get("/usr")));
    assert.doesNotMatch(output, /\b(error|warning)\b/i, output);
  });
}

test("the installed welcome document is byte for byte what the program writes", async (t) => {
  const root = installed.get("/usr");
  const { makeHome, startApp } = fixture(t);
  // A copy of the installed program in a fresh folder writes its own.
  const home = makeHome({ binary: path.join(root, PRIVATE_EXECUTABLE) });
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", (text) => text === WELCOME);
  assert.equal(await app.stop(), 0);
  assert.deepEqual(readFileSync(path.join(root, PRIVATE_WELCOME)), readFileSync(home.welcomeFile));
});

test("started through bin/, the installed program opens its welcome document and a chosen document", async (t) => {
  const root = installed.get("/usr");
  await checkInstalledProgram(t, {
    launcher: path.join(root, BIN_LINK),
    welcomeFile: path.join(root, PRIVATE_WELCOME),
  });
  assert.equal(
    existsSync(path.join(root, "bin", WELCOME)),
    false,
    "nothing is written beside the link",
  );
  assert.deepEqual(filesBelow(path.join(root, PRIVATE_DIR)), [
    WELCOME,
    "quillview",
    path.relative(PRIVATE_DIR, PRIVATE_WEB_EXTENSION),
  ]);
});
