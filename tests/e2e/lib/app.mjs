// One running QuillView under WebKitWebDriver, with the small vocabulary
// that the end-to-end tests speak: find, click, type, press keys, read
// local storage, answer the file dialog and stop with an exit status.

import { existsSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startDriver, stopDriver } from "./driver-process.mjs";
import {
  FILE_DIALOG_TITLE,
  FOLDER_DIALOG_TITLE,
  cancelDialog,
  chooseInDialog,
} from "./file-dialog.mjs";
import { waitFor } from "./wait.mjs";
import { WebDriverSession, keyChord } from "./webdriver.mjs";

const LAUNCHER = path.join(
  path.dirname(fileURLToPath(import.meta.url)),
  "launch-recording-exit.sh",
);
export const PAGE_ORIGIN = "quillview://app";

let runCounter = 0;

export async function startApp({ home, args = ["--automation"], timeout = 30_000 } = {}) {
  if (!home) throw new Error("startApp needs a home made by makeHome()");
  const record = path.join(home.root, `run-${++runCounter}`);
  const env = { ...home.env, QUILLVIEW_REAL_BINARY: home.binary, QUILLVIEW_RUN_RECORD: record };
  const driver = await startDriver({ env });
  let session;
  try {
    session = await WebDriverSession.create(driver.baseUrl, {
      "webkitgtk:browserOptions": { binary: LAUNCHER, args },
    });
    const app = new App({ home, driver, session, record });
    await app.waitFor(
      () =>
        app.execute(
          `return document.readyState === "complete" && location.href.startsWith("${PAGE_ORIGIN}/")`,
        ),
      { timeout, message: "the page to load" },
    );
    return app;
  } catch (error) {
    // The driver leaves a launched program running when it is stopped.
    await session?.delete().catch(() => undefined);
    await stopDriver(driver);
    error.message += `\n--- driver and program output ---\n${driver.output()}`;
    throw error;
  }
}

// Shows and hides a faint dot every 100 ms, for at most 10 s or until
// STOP_NUDGING runs, so that the view keeps painting.
const START_NUDGING = `
  const dot = document.createElement("div");
  dot.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0.01;pointer-events:none";
  let ticks = 0;
  window.__screenshotNudge = setInterval(() => {
    if (dot.isConnected) dot.remove();
    else document.body.append(dot);
    if (++ticks === 100) clearInterval(window.__screenshotNudge);
  }, 100);
  window.__screenshotDot = dot;
`;
const STOP_NUDGING = `
  clearInterval(window.__screenshotNudge);
  window.__screenshotDot?.remove();
`;

export class App {
  constructor({ home, driver, session, record }) {
    this.home = home;
    this.driver = driver;
    this.session = session;
    this.record = record;
  }

  // What the driver and the program wrote to their error streams so far.
  output() {
    return this.driver.output();
  }

  waitFor(condition, options) {
    return waitFor(condition, options);
  }

  execute(script, ...args) {
    return this.session.execute(script, args);
  }

  executeAsync(script, ...args) {
    return this.session.executeAsync(script, args);
  }

  async $$(css) {
    return this.session.findElements(css);
  }

  async $(css) {
    return (await this.session.findElements(css))[0] ?? null;
  }

  // Waits until `css` matches an element and answers the first one.
  element(css, { timeout = 10_000 } = {}) {
    return waitFor(() => this.$(css), { timeout, message: `an element matching ${css}` });
  }

  async resolve(target) {
    return typeof target === "string" ? this.element(target) : target;
  }

  async click(target) {
    await this.session.click(await this.resolve(target));
  }

  async text(target) {
    return this.session.text(await this.resolve(target));
  }

  // Texts of every element matching `css`, in document order.
  async texts(css) {
    return Promise.all((await this.$$(css)).map((element) => this.session.text(element)));
  }

  async attribute(target, name) {
    return this.session.attribute(await this.resolve(target), name);
  }

  async type(target, text) {
    await this.session.sendKeys(await this.resolve(target), text);
  }

  // Presses the keys together and releases them: keys(Key.Control, "f").
  async keys(...keys) {
    await this.session.performActions(keyChord(...keys));
    await this.session.releaseActions();
  }

  // Waits until the text of `css` satisfies `expected` (a text it must
  // contain, a regular expression or a predicate) and answers the text.
  waitForText(css, expected, { timeout = 10_000 } = {}) {
    const matches =
      typeof expected === "function"
        ? expected
        : expected instanceof RegExp
          ? (text) => expected.test(text)
          : (text) => text.includes(expected);
    let last;
    return waitFor(
      async () => {
        const element = await this.$(css);
        if (!element) return false;
        last = await this.session.text(element);
        return matches(last) ? last : false;
      },
      { timeout, message: () => `${css} to show ${expected} (last seen: ${JSON.stringify(last)})` },
    );
  }

  localStorage(key) {
    return this.execute("return window.localStorage.getItem(arguments[0]);", key);
  }

  // The stored recent-files list, parsed; null while nothing is stored.
  async recentFiles() {
    const stored = await this.localStorage("quillview-recent");
    return stored === null ? null : JSON.parse(stored);
  }

  chooseInFileDialog(target, options = {}) {
    return chooseInDialog(target, { title: FILE_DIALOG_TITLE, env: this.home.env, ...options });
  }

  chooseInFolderDialog(target, options = {}) {
    return chooseInDialog(target, { title: FOLDER_DIALOG_TITLE, env: this.home.env, ...options });
  }

  cancelFileDialog(options = {}) {
    return cancelDialog({ title: FILE_DIALOG_TITLE, env: this.home.env, ...options });
  }

  async screenshot(file) {
    // Without compositing, the engine answers a screenshot only after the
    // view next paints, which a still page never does.
    await this.execute(START_NUDGING);
    let png;
    try {
      png = await this.session.screenshot();
    } finally {
      // A session that failed the screenshot may fail this too; its first error is the one to see.
      await this.execute(STOP_NUDGING).catch(() => undefined);
    }
    if (file) writeFileSync(file, png);
    return png;
  }

  // The program's own process id (not the launcher's).
  pid() {
    return waitFor(
      () => {
        const file = `${this.record}.pid`;
        return existsSync(file) && Number(readFileSync(file, "utf8").trim());
      },
      { timeout: 5_000, message: "the program's process id" },
    );
  }

  async signal(name) {
    process.kill(await this.pid(), name);
  }

  // Answers the program's exit status once it has ended.
  exitStatus({ timeout = 15_000 } = {}) {
    return waitFor(
      () => {
        const file = `${this.record}.status`;
        return existsSync(file) && { status: Number(readFileSync(file, "utf8").trim()) };
      },
      { timeout, message: "the program to end" },
    ).then(({ status }) => status);
  }

  // Ends the session (which closes the window) and answers the program's
  // exit status. Safe to call again, and after the program ended by itself.
  async stop() {
    if (!this.stopped) {
      this.stopped = (async () => {
        try {
          await this.session.delete();
        } catch {
          // The program may already have gone (Quit, a signal); the status tells.
        }
        try {
          return await this.exitStatus();
        } catch (error) {
          // A program that does not end on its own would outlive the test.
          await this.signal("SIGKILL").catch(() => undefined);
          throw error;
        } finally {
          await stopDriver(this.driver);
        }
      })();
    }
    return this.stopped;
  }
}
