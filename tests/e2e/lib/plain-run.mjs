// The program started as a user starts it, without WebDriver and without
// --automation: one reader per session, found on the private session bus
// that the runner provides. Its window is watched through X, its output
// read from its streams.

import { spawn } from "node:child_process";
import { waitForWindow } from "./file-dialog.mjs";
import { MAIN_WINDOW_TITLE } from "./ui.mjs";

export function runPlain(home, args = [], { cwd = home.docs } = {}) {
  const child = spawn(home.binary, args, { env: home.env, cwd, stdio: ["ignore", "pipe", "pipe"] });
  let stdout = "";
  let stderr = "";
  child.stdout.on("data", (chunk) => (stdout += chunk));
  child.stderr.on("data", (chunk) => (stderr += chunk));
  const exited = new Promise((resolve) =>
    child.once("exit", (code, signal) => resolve({ code, signal })),
  );
  return {
    child,
    exited,
    stdout: () => stdout,
    stderr: () => stderr,
    // Its main window, once shown.
    window: () => waitForWindow(MAIN_WINDOW_TITLE, { env: home.env, timeout: 30_000 }),
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGTERM");
      return exited;
    },
  };
}
