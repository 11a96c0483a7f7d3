// A throw-away user for one program run: its own home, XDG folders and a
// copy of the program, so the web-view profile, the welcome file and any
// opened address stay inside a temporary folder.

import {
  chmodSync,
  copyFileSync,
  cpSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  realpathSync,
  rmSync,
} from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { waitFor } from "./wait.mjs";

export function programBinary() {
  const binary = process.env.QUILLVIEW_BINARY;
  if (!binary) throw new Error("QUILLVIEW_BINARY must name the built quillview program");
  return path.resolve(binary);
}

// The folder beside the program that the web process loads its module from.
const WEB_EXTENSION_FOLDER = "web-extension";

// Environment variables of the caller that would let the program reach the
// real user's files or a compositor other than the test display.
const HIDDEN_VARIABLES = [
  "WAYLAND_DISPLAY",
  "XDG_SESSION_TYPE",
  "XDG_CURRENT_DESKTOP",
  "XDG_STATE_HOME",
];

export function makeHome({ binary = programBinary(), prefix = "quillview-e2e-" } = {}) {
  // Canonical from the start: the program reports its own folder resolved.
  const root = realpathSync(mkdtempSync(path.join(tmpdir(), prefix)));
  const dirs = {
    root,
    home: path.join(root, "home"),
    dataHome: path.join(root, "data"),
    configHome: path.join(root, "config"),
    cacheHome: path.join(root, "cache"),
    stateHome: path.join(root, "state"),
    runtimeDir: path.join(root, "runtime"),
    binDir: path.join(root, "bin"),
    docs: path.join(root, "docs"),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true });
  chmodSync(dirs.runtimeDir, 0o700);

  // null: a home for the harness's own checks, without the program.
  const copy = path.join(dirs.binDir, "quillview");
  if (binary !== null) {
    copyFileSync(binary, copy);
    chmodSync(copy, 0o755);
    // The web process's module goes with the program, as it is installed.
    const extensions = path.join(path.dirname(binary), WEB_EXTENSION_FOLDER);
    if (existsSync(extensions)) {
      cpSync(extensions, path.join(dirs.binDir, WEB_EXTENSION_FOLDER), { recursive: true });
    }
  }

  const env = { ...process.env };
  for (const name of HIDDEN_VARIABLES) delete env[name];
  Object.assign(env, {
    HOME: dirs.home,
    XDG_DATA_HOME: dirs.dataHome,
    XDG_CONFIG_HOME: dirs.configHome,
    XDG_CACHE_HOME: dirs.cacheHome,
    XDG_STATE_HOME: dirs.stateHome,
    XDG_RUNTIME_DIR: dirs.runtimeDir,
    GDK_BACKEND: "x11",
    GTK_USE_PORTAL: "0",
  });

  return {
    ...dirs,
    binary: copy,
    welcomeFile: path.join(dirs.binDir, "SELAMAT_DATANG.md"),
    env,
    // Waits for every process started with this home (the web view's
    // helpers outlive the program by a moment and still write their caches
    // here), then deletes the folder.
    async remove() {
      await waitFor(() => processesUsing(root).length === 0, {
        timeout: 15_000,
        message: `the processes using ${root} to end`,
      }).catch(() => undefined);
      rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

// Process ids whose environment names `root`: the program, its web-view
// helpers and anything else launched for this home.
export function processesUsing(root) {
  const marker = `HOME=${path.join(root, "home")}\0`;
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry) || Number(entry) === process.pid) continue;
    try {
      if (readFileSync(`/proc/${entry}/environ`, "latin1").includes(marker))
        found.push(Number(entry));
    } catch {
      // Gone meanwhile, or not ours to read.
    }
  }
  return found;
}
