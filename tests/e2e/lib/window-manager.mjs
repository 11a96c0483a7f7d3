// A window manager on the test display, for the few tests that need one
// (full screen is the window manager's to grant). Stopped after the test.

import { execFile, spawn } from "node:child_process";
import { promisify } from "node:util";
import { waitFor } from "./wait.mjs";

const run = promisify(execFile);

export async function startWindowManager(t, env) {
  const manager = spawn("openbox", ["--sm-disable"], { env, stdio: "ignore" });
  t.after(() => manager.kill("SIGTERM"));
  await waitFor(
    async () => {
      const { stdout } = await run("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { env });
      return stdout.includes("window id");
    },
    { timeout: 10_000, message: "the window manager to take over the display" },
  );
  return manager;
}
