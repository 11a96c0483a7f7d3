// The Debian package from `cpack -G DEB`: its control fields and computed
// dependencies, its contents, lintian's verdict, and the program installed
// with apt, started from /usr/bin and removed again.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { before, test } from "node:test";
import {
  BIN_LINK,
  INSTALLED_FILES,
  PRIVATE_WEB_EXTENSION,
  PRIVATE_DIR,
  PRIVATE_EXECUTABLE,
  PRIVATE_WELCOME,
  buildDir,
  checkInstalledProgram,
  run,
} from "./installed-program.mjs";

const PACKAGE = "quillview";
const VERSION = "1.0.1";
const PREFIX = "/usr";
// Another apt or dpkg at work on the machine is waited for, not failed on.
const APT_OPTIONS = ["-o", "DPkg::Lock::Timeout=300"];

const EXPECTED_FIELDS = {
  Package: PACKAGE,
  Version: VERSION,
  Maintainer: "corvexlab <hello@corvexlab.com>",
  Section: "text",
  Priority: "optional",
};

function isInstalled(name) {
  const query = spawnSync("dpkg-query", ["-W", "-f=${Status}", name], { encoding: "utf8" });
  return query.status === 0 && query.stdout.includes("install ok installed");
}

const skip =
  process.getuid() !== 0
    ? "installing a Debian package needs root: run the tests as root to check the package"
    : isInstalled(PACKAGE)
      ? `${PACKAGE} is already installed here; the test would replace and then remove it`
      : false;

let deb;

before(() => {
  if (skip) return;
  run(process.env.QUILLVIEW_CPACK ?? "cpack", ["-G", "DEB"], { cwd: buildDir() });
  const arch = run("dpkg", ["--print-architecture"]).trim();
  deb = path.join(buildDir(), `${PACKAGE}_${VERSION}_${arch}.deb`);
  assert.ok(existsSync(deb), `cpack made ${deb}`);
});

function field(name) {
  return run("dpkg-deb", ["-f", deb, name]).trim();
}

// The packages that ship the shared libraries `sonames` on this machine.
function packagesOfLibraries(sonames) {
  const cache = run("ldconfig", ["-p"]).split("\n");
  const files = sonames.map((soname) => {
    const line = cache.find((entry) => entry.trim().startsWith(`${soname} (`));
    assert.ok(line, `ldconfig knows ${soname}`);
    return line.split(" => ")[1].trim();
  });
  // With the merged /usr, dpkg records a library under one of its two names.
  const candidates = files.flatMap((file) => [
    file,
    file.startsWith("/usr/") ? file.slice("/usr".length) : `/usr${file}`,
  ]);
  // dpkg -S fails when any one name is unknown, but still answers the rest.
  const owners = spawnSync("dpkg", ["-S", ...candidates], { encoding: "utf8" }).stdout;
  const ownerOf = new Map(
    owners
      .trim()
      .split("\n")
      .map((line) => [line.slice(line.indexOf(": ") + 2), line.split(":")[0]]),
  );
  return files.map((file, i) => {
    const owner = ownerOf.get(candidates[2 * i]) ?? ownerOf.get(candidates[2 * i + 1]);
    assert.ok(owner, `a package ships ${file}`);
    return owner;
  });
}

test("the package's control fields name it, its maintainer and its place", { skip }, () => {
  for (const [name, value] of Object.entries(EXPECTED_FIELDS)) {
    assert.equal(field(name), value, name);
  }
  const description = field("Description").split("\n");
  assert.equal(description[0], "Lightweight Markdown reader");
  assert.ok(description.length > 2, "the description has a long part");
  assert.ok(Number(field("Installed-Size")) > 0);
});

test(
  "the package depends on exactly the packages of the libraries the program and its module link",
  { skip },
  (t) => {
    const depends = field("Depends")
      .split(",")
      .map((entry) => entry.trim().split(" ")[0]);
    assert.ok(
      depends.includes("libwebkit2gtk-4.1-0") && depends.includes("libgtk-3-0"),
      depends.join(),
    );

    const unpacked = mkdtempSync(path.join(tmpdir(), "quillview-deb-"));
    t.after(() => rmSync(unpacked, { recursive: true, force: true }));
    run("dpkg-deb", ["-x", deb, unpacked]);
    const needed = [PRIVATE_EXECUTABLE, PRIVATE_WEB_EXTENSION].flatMap((file) => {
      const dynamic = run("readelf", ["-d", path.join(unpacked, PREFIX, file)]);
      return [...dynamic.matchAll(/\(NEEDED\)\s+Shared library: \[(.+)\]/g)].map((m) => m[1]);
    });
    const owners = [...new Set(packagesOfLibraries(needed))].sort();
    assert.deepEqual([...new Set(depends)].sort(), owners);
  },
);

test(
  "the package holds the installed files, owned by root, with plain permissions",
  { skip },
  () => {
    const entries = run("dpkg-deb", ["-c", deb])
      .trim()
      .split("\n")
      .map((line) => {
        const [modes, owner, , , , name] = line.split(/\s+/);
        return { modes, owner, name: name.replace(/^\.\//, "/") };
      });
    const files = entries.filter(({ modes }) => !modes.startsWith("d"));
    assert.deepEqual(
      files.map(({ name }) => name).sort(),
      INSTALLED_FILES.map((file) => `${PREFIX}/${file}`),
    );
    for (const { modes, owner, name } of entries) {
      assert.equal(owner, "root/root", name);
      const expected = modes.startsWith("d")
        ? "drwxr-xr-x"
        : modes.startsWith("l")
          ? "lrwxrwxrwx"
          : name === `${PREFIX}/${PRIVATE_EXECUTABLE}`
            ? "-rwxr-xr-x"
            : "-rw-r--r--";
      assert.equal(modes, expected, name);
    }
  },
);

test("lintian finds no errors in the package", { skip }, (t) => {
  const lintian = spawnSync("lintian", ["--tag-display-limit", "0", deb], { encoding: "utf8" });
  if (lintian.error) throw lintian.error;
  const tags = lintian.stdout.split("\n").filter((line) => /^[EWIPX]: /.test(line));
  for (const tag of tags) t.diagnostic(tag);
  assert.deepEqual(
    tags.filter((line) => line.startsWith("E: ")),
    [],
    `lintian:\n${lintian.stdout}${lintian.stderr}`,
  );
  assert.equal(lintian.status, 0, `lintian:\n${lintian.stdout}${lintian.stderr}`);
});

test(
  "installed with apt, /usr/bin/quillview opens the welcome document and a chosen document",
  { skip },
  async (t) => {
    const env = { ...process.env, DEBIAN_FRONTEND: "noninteractive" };
    try {
      run("apt-get", [...APT_OPTIONS, "install", "-y", deb], { env });
      assert.ok(isInstalled(PACKAGE));
      const executable = path.join(PREFIX, PRIVATE_EXECUTABLE);
      const sections = run("readelf", ["-S", "-W", executable]);
      assert.doesNotMatch(sections, /\.(symtab|debug_info)\b/, "the installed program is stripped");
      // Offered in "Open With" for Markdown, whatever the default stays.
      const handlers = run("gio", ["mime", "text/markdown"]);
      assert.match(handlers, /com\.corvexlab\.quillview\.desktop/, handlers);
      await checkInstalledProgram(t, {
        launcher: path.join(PREFIX, BIN_LINK),
        welcomeFile: path.join(PREFIX, PRIVATE_WELCOME),
      });
    } finally {
      run("apt-get", [...APT_OPTIONS, "remove", "-y", PACKAGE], { env });
    }
    assert.equal(isInstalled(PACKAGE), false);
    assert.equal(
      existsSync(path.join(PREFIX, PRIVATE_DIR)),
      false,
      "apt removed the private folder",
    );
  },
);
