// What the program shows, read through the desktop's accessibility service
// (AT-SPI) as a screen reader reads it: for native parts that WebDriver
// cannot see (a context menu), for the page once WebDriver has let go of it
// (its session ends when the page's process does), and for the roles, names
// and states that the page gives its controls.
//
// The private session bus of run.sh starts the accessibility bus
// (at-spi-bus-launcher, from at-spi2-core) on the first request for it, and
// GTK and the web process then publish their trees there; nothing needs to
// be switched on. The helpers run under /usr/bin/python3 with the GObject
// introspection bindings (python3-gi, gir1.2-atspi-2.0).

import { execFile } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { waitFor } from "./wait.mjs";

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));

async function readThroughHelper(app, helper) {
  const { stdout } = await run(
    "/usr/bin/python3",
    [path.join(here, helper), String(await app.pid())],
    {
      env: app.home.env,
      timeout: 20_000,
      maxBuffer: 64 * 1024 * 1024,
    },
  );
  return JSON.parse(stdout);
}

// The labels of the entries of the menu the program shows; empty when none.
export const shownMenu = (app) => readThroughHelper(app, "shown-menu.py");

// Every name and text the program's windows show, the web page's included.
export const shownTexts = (app) => readThroughHelper(app, "shown-texts.py");

// Every object of the program: { role, name, states, attributes }.
export const accessibleObjects = (app) => readThroughHelper(app, "accessible-tree.py");

// Waits until an object with `role` and `name` is in the tree (the web
// process publishes changes a moment after the page makes them) and
// answers it.
export async function waitForAccessible(app, role, name, { timeout = 10_000 } = {}) {
  let found;
  await waitFor(
    async () => {
      found = (await accessibleObjects(app)).find((o) => o.role === role && o.name === name);
      return found !== undefined;
    },
    { timeout, message: `an accessible ${role} named ${JSON.stringify(name)}` },
  );
  return found;
}
