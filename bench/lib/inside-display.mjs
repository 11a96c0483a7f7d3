// Benchmarks that drive the real program give it a private X display and
// session bus, so that nothing on the machine's own desktop disturbs it and
// it disturbs nothing there.

import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";

const MARKER = "QUILLVIEW_BENCH_DISPLAY";

// Run from outside, starts `scriptUrl` again under xvfb-run and
// dbus-run-session with the same arguments and ends with its status; run from
// inside, returns at once.
export function rerunInsideDisplay(scriptUrl, { screen = "1280x1024x24" } = {}) {
  if (process.env[MARKER]) return;
  const run = spawnSync(
    "xvfb-run",
    [
      "-a",
      "-s",
      `-screen 0 ${screen}`,
      "dbus-run-session",
      "--",
      process.execPath,
      fileURLToPath(scriptUrl),
      ...process.argv.slice(2),
    ],
    { stdio: "inherit", env: { ...process.env, [MARKER]: "1" } },
  );
  process.exit(run.status ?? 1);
}
