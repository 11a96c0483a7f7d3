// Interface vocabulary shared by the tests of menus, sidebar, find bar and
// dialogs: entries found by their visible text, presses at a point of the
// window, scroll positions after smooth scrolling has come to rest, and a
// close request sent to the main window as a window manager would send it.

import { execFile } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { findWindows, waitForWindow } from "./file-dialog.mjs";
import { sleep, waitFor } from "./wait.mjs";

const run = promisify(execFile);
const CLOSE_WINDOW = path.join(path.dirname(fileURLToPath(import.meta.url)), "close-window.py");
export const MAIN_WINDOW_TITLE = /^quillview$/;

// The first element matching `css` whose own text is exactly `text`.
export function elementWithText(app, css, text, { timeout = 10_000 } = {}) {
  return waitFor(
    () =>
      app.execute(
        `return [...document.querySelectorAll(arguments[0])]
           .find((element) => element.textContent.trim() === arguments[1]) ?? null;`,
        css,
        text,
      ),
    { timeout, message: `an element ${css} showing ${JSON.stringify(text)}` },
  );
}

export const menuTrigger = (app, label) => elementWithText(app, ".menu-trigger", label);

// An entry of the open dropdown by its label, hint left aside.
export function menuItem(app, label, options) {
  return waitFor(
    () =>
      app.execute(
        `return [...document.querySelectorAll(".menu-dropdown > .menu-item")]
           .find((item) => (item.firstElementChild ?? item).textContent === arguments[0]) ?? null;`,
        label,
      ),
    { timeout: options?.timeout ?? 10_000, message: `a menu entry ${JSON.stringify(label)}` },
  );
}

// Labels of the open dropdown's entries, separators as "---" and captions
// as "[caption]", so that a whole menu compares as one list.
export function dropdownOutline(app) {
  return app.execute(`
    const dropdown = document.querySelector(".menubar > .menu-dropdown");
    if (!dropdown) return null;
    return [...dropdown.children].map((child) => {
      if (child.classList.contains("menu-separator")) return "---";
      if (child.classList.contains("menu-label")) return "[" + child.textContent + "]";
      const label = (child.firstElementChild ?? child).textContent;
      return child.classList.contains("disabled") ? label + " (disabled)" : label;
    });`);
}

export async function openMenu(app, label) {
  await app.click(await menuTrigger(app, label));
  await app.element(".menubar > .menu-dropdown");
}

export async function chooseMenuEntry(app, menu, label) {
  await openMenu(app, menu);
  await app.click(await menuItem(app, label));
}

// A real press and release of the left button at a point of the viewport.
export async function clickAt(app, x, y) {
  await app.session.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", duration: 0, origin: "viewport", x, y },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
  await app.session.releaseActions();
}

export const scrollTop = (app, css = ".content") =>
  app.execute("return document.querySelector(arguments[0]).scrollTop;", css);

// Waits until smooth scrolling has stopped at `expected` and stays there.
export async function waitForScrollTop(app, expected, { css = ".content", timeout = 5_000 } = {}) {
  let last;
  await waitFor(
    async () => {
      last = Math.round(await scrollTop(app, css));
      if (last !== expected) return false;
      await sleep(250);
      return Math.round(await scrollTop(app, css)) === expected;
    },
    { timeout, message: () => `${css} to rest at scrollTop ${expected} (last seen: ${last})` },
  );
}

// How far `css` can scroll: a target beyond it would be clamped.
export const maxScrollTop = (app, css = ".content") =>
  app.execute(
    "const e = document.querySelector(arguments[0]); return e.scrollHeight - e.clientHeight;",
    css,
  );

export const activeElementClass = (app) =>
  app.execute("return document.activeElement?.className ?? null;");

// Sends WM_DELETE_WINDOW to the program's main window: there is no window
// manager on the test display, so this stands in for the title bar's close
// button or Alt+F4.
export async function requestWindowClose(app) {
  const window = await waitForWindow(MAIN_WINDOW_TITLE, { env: app.home.env });
  await run("/usr/bin/python3", [CLOSE_WINDOW, window], { env: app.home.env, timeout: 10_000 });
}

export const mainWindows = (app) => findWindows(MAIN_WINDOW_TITLE, app.home.env);

// The folder list's entry labelled `label`.
export function fileItem(app, label) {
  return waitFor(
    () =>
      app.execute(
        `return [...document.querySelectorAll(".file-list > .file-item")]
           .find((item) => item.lastChild.textContent === arguments[0]) ?? null;`,
        label,
      ),
    { message: `a listed entry ${label}` },
  );
}

// The close button of the tab labelled `label`.
export function tabCloseButton(app, label) {
  return waitFor(
    () =>
      app.execute(
        `return [...document.querySelectorAll(".tab-bar > .tab")]
           .find((tab) => tab.firstElementChild.textContent === arguments[0])
           ?.querySelector(".tab-close") ?? null;`,
        label,
      ),
    { message: `the close button of the tab ${label}` },
  );
}

// Waits until the text content of `css` (as written, before the style
// sheet changes its letter case) equals `expected`.
export function waitForTextContent(app, css, expected, { timeout = 10_000 } = {}) {
  let last;
  return waitFor(
    async () => {
      last = await app.execute(
        "return document.querySelector(arguments[0])?.textContent ?? null;",
        css,
      );
      return last === expected;
    },
    {
      timeout,
      message: () => `${css} to read ${JSON.stringify(expected)} (last: ${JSON.stringify(last)})`,
    },
  );
}

// Types `text` key by key into whatever element has the focus, leaving the
// caret and selection to the page (element typing would move the caret).
export async function typeKeys(app, text) {
  const actions = [...text].flatMap((value) => [
    { type: "keyDown", value },
    { type: "keyUp", value },
  ]);
  await app.session.performActions([{ type: "key", id: "keyboard", actions }]);
  await app.session.releaseActions();
}

// Real wheel steps over the element matching `css` until it is scrolled to its end.
export async function wheelToEnd(app, css, { timeout = 30_000, deltaY = 4000 } = {}) {
  const element = await app.$(css);
  await app.waitFor(
    async () => {
      await app.session.performActions([
        {
          type: "wheel",
          id: "wheel",
          actions: [{ type: "scroll", x: 0, y: 0, deltaX: 0, deltaY, origin: element }],
        },
      ]);
      // A wheel source left in place scrolls only once.
      await app.session.releaseActions();
      return app.execute(
        `const e = document.querySelector(arguments[0]);
         return e.scrollTop + e.clientHeight >= e.scrollHeight - 2;`,
        css,
      );
    },
    { timeout, interval: 0, message: `${css} scrolled to its end` },
  );
}
