// What the program shows, read through the desktop's accessibility service
// as a screen reader reads it: for native parts that WebDriver cannot see
// (a context menu), and for the page once WebDriver has let go of it (its
// session ends when the page's process does).

import { execFile } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));

async function readThroughHelper(app, helper) {
  const { stdout } = await run(
    "/usr/bin/python3",
    [path.join(here, helper), String(await app.pid())],
    {
      env: app.home.env,
      timeout: 20_000,
    },
  );
  return JSON.parse(stdout);
}

// The labels of the entries of the menu the program shows; empty when none.
export const shownMenu = (app) => readThroughHelper(app, "shown-menu.py");

// Every name and text the program's windows show, the web page's included.
export const shownTexts = (app) => readThroughHelper(app, "shown-texts.py");
