// Starts and stops WebKitWebDriver. Each app gets its own driver, because
// the driver hands its own environment to the program that it launches.

import { spawn } from "node:child_process";
import net from "node:net";
import { driverRequest } from "./webdriver.mjs";
import { waitFor } from "./wait.mjs";

export const DRIVER_BINARY = process.env.WEBKIT_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export async function startDriver({ env }) {
  const port = await freePort();
  const child = spawn(DRIVER_BINARY, [`--port=${port}`], {
    env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  child.stdout.on("data", (chunk) => (output += chunk));
  child.stderr.on("data", (chunk) => (output += chunk));
  const exited = new Promise((resolve) =>
    child.once("exit", (code, signal) => resolve({ code, signal })),
  );
  const baseUrl = `http://127.0.0.1:${port}`;
  const driver = { child, baseUrl, exited, output: () => output };
  try {
    await waitFor(
      async () => {
        if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited: ${output}`);
        const status = await driverRequest(baseUrl, "GET", "/status");
        return status?.ready !== undefined;
      },
      { timeout: 10_000, message: `WebKitWebDriver on port ${port}` },
    );
  } catch (error) {
    await stopDriver(driver);
    throw error;
  }
  return driver;
}

export async function stopDriver(driver) {
  if (driver.child.exitCode !== null || driver.child.signalCode !== null) return;
  driver.child.kill("SIGTERM");
  const timer = setTimeout(() => driver.child.kill("SIGKILL"), 5_000);
  await driver.exited;
  clearTimeout(timer);
}
