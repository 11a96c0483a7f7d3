// The About and Help dialogs in the real program: their texts, which
// clicks and keys close them, and the About links reaching the system's
// opener.

import assert from "node:assert/strict";
import { test } from "node:test";
import { Key, fixture, openerLog, registerOpenerHandler, sleep } from "./index.mjs";
import { chooseMenuEntry, clickAt, dropdownOutline, elementWithText } from "./lib/ui.mjs";

const WELCOME = "SELAMAT_DATANG.md";

async function startReader(t) {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  registerOpenerHandler(home);
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  return { app, home };
}

const dialogShape = (app) =>
  app.execute(`
    const overlays = document.querySelectorAll(".app > .dialog-overlay");
    if (overlays.length === 0) return null;
    const dialog = overlays[0].querySelector(":scope > .dialog");
    return {
      overlays: overlays.length,
      dialogClass: dialog.className,
      title: dialog.querySelector(".dialog-header > h2").textContent,
      close: dialog.querySelector(".dialog-header > button.dialog-close").textContent,
      bodyClass: dialog.querySelector(":scope > .dialog-body").className,
    };`);

async function openDialog(app, entry) {
  await chooseMenuEntry(app, "Help", entry);
  await app.element(".dialog-overlay");
}

async function waitForNoDialog(app, why) {
  await app.waitFor(async () => (await dialogShape(app)) === null, { message: why });
}

// Presses that must leave the dialog open: its own text, and Escape.
async function assertStaysOpen(app, shape, insideTargets) {
  for (const target of insideTargets) await app.click(target);
  await app.keys(Key.Escape);
  await sleep(200);
  assert.deepEqual(await dialogShape(app), shape);
}

const aboutLink = (app, caption) =>
  app.execute(
    `return [...document.querySelectorAll(".about-section")]
       .find((section) => section.querySelector("strong")?.textContent === arguments[0])
       ?.querySelector("a") ?? null;`,
    caption,
  );

test("About shows the program's name and version, stays open on its own text and Escape, and hands its links to the opener", async (t) => {
  const { app, home } = await startReader(t);
  await openDialog(app, "About quillview");
  const shape = {
    overlays: 1,
    dialogClass: "dialog",
    title: "About quillview",
    close: "×",
    bodyClass: "dialog-body about-body",
  };
  assert.deepEqual(await dialogShape(app), shape);
  assert.equal(await dropdownOutline(app), null, "the menu closed when the dialog opened");
  const body = await app.execute('return document.querySelector(".about-body").textContent;');
  for (const text of [
    "quillview v1.0.1",
    "Lightweight Markdown reader for Windows. ",
    "AI assisted development — ",
    "QuillView gratis dan open-source.",
    "Jika aplikasi ini bermanfaat, dukung pengembang agar terus berinovasi:",
    "☕ Dukung via ",
  ]) {
    assert.ok(body.includes(text), `the About text holds ${JSON.stringify(text)}`);
  }
  assert.equal(await app.execute('return document.querySelector(".about-icon").textContent;'), "M");

  await assertStaysOpen(app, shape, [
    await elementWithText(app, ".about-body > h3", "quillview v1.0.1"),
    ".about-icon",
    ".about-support",
  ]);

  // The Website link's text is the address it opens; the others open some web page.
  const website = await aboutLink(app, "Website");
  const address = await app.execute("return arguments[0].textContent;", website);
  assert.match(address, /^https?:\/\//);
  const pageBefore = await app.execute("return location.href;");
  await app.click(website);
  await app.waitFor(() => openerLog(home).length > 0, { message: "the opener to get the address" });
  await sleep(1000); // a second hand-over would have arrived by now
  assert.deepEqual(openerLog(home), [address]);
  assert.equal(await app.execute("return location.href;"), pageBefore, "the page did not navigate");
  assert.deepEqual(await dialogShape(app), shape, "the dialog stays open after a link");

  const socialCaption = await app.execute(
    `return document.querySelectorAll(".about-section > strong")[2].textContent;`,
  );
  for (const link of [await aboutLink(app, socialCaption), await app.element(".support-link")]) {
    const before = openerLog(home).length;
    await app.click(link);
    await app.waitFor(() => openerLog(home).length === before + 1, {
      message: "one more address for the opener",
    });
  }
  assert.ok(
    openerLog(home).every((logged) => /^https:\/\//.test(logged)),
    `web addresses: ${openerLog(home)}`,
  );
  assert.deepEqual(await dialogShape(app), shape);

  // The dimmed area around the dialog closes it; so does the close button.
  await clickAt(app, 5, 5);
  await waitForNoDialog(app, "a press on the backdrop to close About");
  await openDialog(app, "About quillview");
  await app.click(".dialog-close");
  await waitForNoDialog(app, "the close button to close About");
});

test("Help shows the guide, lies over the menu bar, and lets the find bar's keys through", async (t) => {
  const { app } = await startReader(t);
  await openDialog(app, "Help / Panduan");
  const shape = {
    overlays: 1,
    dialogClass: "dialog dialog-wide",
    title: "Help / Panduan",
    close: "×",
    bodyClass: "dialog-body",
  };
  assert.deepEqual(await dialogShape(app), shape);
  assert.deepEqual(await app.texts(".dialog-body > .help-section > h4"), [
    "📂 Membuka File",
    "📁 Membuka Folder",
    "🕐 Recent Files",
    "🔍 Pencarian",
    "📄 Tab",
  ]);
  const keysNamed = await app.texts(".help-section strong");
  for (const key of ["Ctrl+O", "Ctrl+K", "Ctrl+W", "Ctrl+F", "Escape"]) {
    assert.ok(keysNamed.includes(key), `the guide names ${key}`);
  }

  await assertStaysOpen(app, shape, [
    await elementWithText(app, ".help-section > h4", "🔍 Pencarian"),
    ".dialog-header > h2",
  ]);

  // Ctrl+F works beneath the dialog; Escape then closes the find bar only.
  await app.keys(Key.Control, "f");
  await app.element(".search-bar");
  await app.keys(Key.Escape);
  await app.waitFor(async () => (await app.$(".search-bar")) === null, {
    message: "Escape to close the find bar",
  });
  assert.deepEqual(await dialogShape(app), shape);

  // A press where the File trigger lies lands on the backdrop: it closes Help, opens no menu.
  const trigger = await app.execute(`
    const box = document.querySelector(".menu-trigger").getBoundingClientRect();
    return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`);
  await clickAt(app, trigger.x, trigger.y);
  await waitForNoDialog(app, "a press on the backdrop over the menu bar to close Help");
  assert.equal(await dropdownOutline(app), null);

  await openDialog(app, "Help / Panduan");
  await app.click(".dialog-close");
  await waitForNoDialog(app, "the close button to close Help");
  assert.deepEqual(await app.texts(".tab > span"), [WELCOME]);
});
