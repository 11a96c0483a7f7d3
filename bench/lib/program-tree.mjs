// Ending a program started for a benchmark, with every process it started.

import { processesUsing } from "../../tests/e2e/lib/temp-home.mjs";
import { waitFor } from "../../tests/e2e/lib/wait.mjs";

// Stops the program and waits for its web view's processes, killing any
// that linger, then removes its home.
export async function endProcessTree(pid, home) {
  try {
    process.kill(pid, "SIGTERM");
  } catch {
    // Already gone.
  }
  await waitFor(() => processesUsing(home.root).length === 0, {
    timeout: 15_000,
    message: "the program and its web view to end",
  }).catch(() => {
    for (const leftover of processesUsing(home.root)) process.kill(leftover, "SIGKILL");
  });
  await home.remove();
}
