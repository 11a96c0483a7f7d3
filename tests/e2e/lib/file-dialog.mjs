// Drives GTK's file chooser with X keyboard input: the dialog is a native
// window outside the web view, so WebDriver cannot reach it.

import { execFile } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { sleep, waitFor } from "./wait.mjs";

const run = promisify(execFile);
const BIND_KEYS = path.join(path.dirname(fileURLToPath(import.meta.url)), "bind-keys.py");

export const FILE_DIALOG_TITLE = /^(Open File|Open Files|Open)$/;
export const FOLDER_DIALOG_TITLE = /^(Select Folder|Open Folder|Choose Folder|Select a Folder)$/;

async function xdotool(args, env) {
  const { stdout } = await run("xdotool", args, { env, timeout: 10_000 });
  return stdout.trim();
}

// Visible windows whose title matches; an empty list while none is shown.
export async function findWindows(title, env = process.env) {
  try {
    const ids = await xdotool(["search", "--onlyvisible", "--name", title.source], env);
    return ids.split("\n").filter(Boolean);
  } catch (error) {
    if (error.code === 1) return []; // xdotool's answer when nothing matches
    throw error;
  }
}

export function waitForWindow(title, { env = process.env, timeout = 15_000 } = {}) {
  return waitFor(async () => (await findWindows(title, env))[0], {
    timeout,
    interval: 200,
    message: `a window titled ${title}`,
  });
}

// A character missing from the keymap (the ü of a test document) would be
// typed through a keycode bound for that keystroke only, and the chooser
// sometimes drops it; it then accepts the name without it, as Open accepts
// any name in an existing folder. Bound for good, its key is always there.
export async function bindKeysFor(text, env = process.env) {
  await run("/usr/bin/python3", [BIND_KEYS, text], { env, timeout: 10_000 });
}

// Waits for a dialog matching `title`, types `target` into its location
// entry and confirms it. Answers once the dialog has gone.
export async function chooseInDialog(
  target,
  { title = FILE_DIALOG_TITLE, env = process.env, timeout = 15_000 } = {},
) {
  await bindKeysFor(target, env);
  const window = await waitForWindow(title, { env, timeout });
  await untilDialogCloses(window, { title, env, timeout, what: `choosing ${target}` }, (attempt) =>
    typeLocation(window, target, env, attempt),
  );
}

// X keyboard input has no acknowledgement: on a loaded machine the chooser
// may still be building its widgets and drop some keys. So when the dialog
// stays open after a try, `act` runs again; what it types must not depend on
// how far an earlier try got.
async function untilDialogCloses(window, { title, env, timeout, what }, act) {
  const tries = 3;
  for (let attempt = 1; ; attempt++) {
    // Keys meant for a dialog that has just gone would reach the reader.
    if (attempt > 1 && !(await findWindows(title, env)).includes(window)) return;
    await act(attempt);
    const last = attempt === tries;
    try {
      await waitForDialogToClose(title, env, last ? timeout : 5_000, what);
      return;
    } catch (error) {
      if (last) throw new Error(`${error.message} (${tries} tries)`);
    }
  }
}

// Later tries wait longer between keys, for a chooser that is slow to settle.
async function typeLocation(window, target, env, attempt) {
  const pause = (ms) => sleep(ms * attempt);
  await xdotool(["windowfocus", "--sync", window], env);
  // The chooser builds its widgets after mapping; keys sent earlier are lost.
  await pause(300);
  // The chooser opens on "Recent", where a typed folder is not accepted;
  // going to the home folder first makes the location entry act normally.
  await xdotool(["key", "--clearmodifiers", "alt+Home"], env);
  await pause(300);
  await xdotool(["key", "--clearmodifiers", "ctrl+l"], env);
  await pause(200);
  await xdotool(["key", "--clearmodifiers", "ctrl+a"], env);
  await xdotool(["type", "--clearmodifiers", "--delay", String(15 * attempt), target], env);
  await pause(200);
  // The entry completes a unique name inline, as selected text after the
  // cursor (a folder's only subfolder, say); Return would accept it.
  await xdotool(["key", "--clearmodifiers", "Delete"], env);
  await pause(100);
  await xdotool(["key", "--clearmodifiers", "Return"], env);
}

async function waitForDialogToClose(title, env, timeout, what) {
  await waitFor(async () => (await findWindows(title, env)).length === 0, {
    timeout,
    interval: 200,
    message: `the dialog ${title} to close after ${what}`,
  });
}

// Waits for a dialog matching `title` and dismisses it with Escape.
export async function cancelDialog({
  title = FILE_DIALOG_TITLE,
  env = process.env,
  timeout = 15_000,
} = {}) {
  const window = await waitForWindow(title, { env, timeout });
  await untilDialogCloses(
    window,
    { title, env, timeout, what: "pressing Escape" },
    async (attempt) => {
      await xdotool(["windowfocus", "--sync", window], env);
      await sleep(300 * attempt);
      await xdotool(["key", "--clearmodifiers", "Escape"], env);
    },
  );
}
