// The reader as a screen reader sees it: the accessible tree that the real
// program publishes on the desktop's accessibility bus, read through AT-SPI.
// Each table names the objects that must be there with their role, name and
// state; the rest of the tree is left alone.

import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { Key, fixture } from "./index.mjs";
import { accessibleObjects, waitForAccessible } from "./lib/accessibility.mjs";
import { typeKeys, waitForTextContent } from "./lib/ui.mjs";

const WELCOME = "SELAMAT_DATANG.md";

// [role, name, states it must have, states it must not have, attributes it must carry]
function assertObjects(objects, table) {
  for (const [role, name, has = [], lacks = [], attributes = {}] of table) {
    const candidates = objects.filter((o) => o.role === role && o.name === name);
    const found = candidates.find(
      (o) =>
        has.every((state) => o.states.includes(state)) &&
        lacks.every((state) => !o.states.includes(state)) &&
        Object.entries(attributes).every(([key, value]) => o.attributes[key] === value),
    );
    assert.ok(
      found,
      `an accessible ${role} ${JSON.stringify(name)} with ${JSON.stringify({ has, lacks, attributes })}; ` +
        `seen: ${JSON.stringify(candidates)}`,
    );
  }
}

async function startReader(t) {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  // It would keep the program off the accessibility bus.
  delete home.env.NO_AT_BRIDGE;
  writeFileSync(
    home.welcomeFile,
    "## Satu\n\nkata pertama\n\n### Dua\n\nkata kedua, kata ketiga\n",
  );
  const second = path.join(home.docs, "kedua.md");
  writeFileSync(second, "## Kedua\n\nkata di dokumen kedua\n");
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  await app.keys(Key.Control, "o");
  await app.chooseInFileDialog(second);
  await app.waitForText(".tab.active > span", "kedua.md");
  return app;
}

test("menus, tabs, sidebar, document and find bar with their roles, names and states", async (t) => {
  const app = await startReader(t);
  await app.keys(Key.Control, "f");
  await app.waitFor(
    async () => (await app.execute("return document.activeElement.className")) === "search-input",
    {
      message: "the find input to take the focus",
    },
  );
  await typeKeys(app, "kata");
  await waitForTextContent(app, ".search-status", "1/1");
  await app.keys(Key.F10);
  await waitForAccessible(app, "menu", "File");

  assertObjects(await accessibleObjects(app), [
    ["menu bar", "", [], [], { "xml-roles": "menubar" }],
    ["menu item", "File", ["expanded"], [], { haspopup: "menu" }],
    ["menu item", "Help", [], ["expanded"], { haspopup: "menu" }],
    ["menu", "File"],
    ["menu item", "Open File", ["focused", "sensitive"]],
    ["menu item", "Open Folder", ["sensitive"]],
    ["menu item", "kedua.md", ["sensitive"]],
    ["menu item", WELCOME, ["sensitive"]],
    ["menu item", "Clear Recent Files", ["sensitive"]],
    ["menu item", "Close Tab", ["sensitive"]],
    ["radio menu item", "🌙 Dark", ["checked"]],
    ["radio menu item", "☀️ Light", [], ["checked"]],
    ["radio menu item", "📖 Warm", [], ["checked"]],
    ["menu item", "Quit", ["sensitive"]],
    ["landmark", "Contents", [], [], { "xml-roles": "navigation" }],
    ["list item", "Kedua", ["focusable"], [], { level: "2" }],
    ["page tab list", "Open documents"],
    ["page tab", "kedua.md", ["selected", "focusable"]],
    ["page tab", WELCOME, ["focusable"], ["selected"]],
    ["push button", "Close kedua.md"],
    ["push button", `Close ${WELCOME}`],
    ["landmark", "", [], [], { "xml-roles": "search" }],
    ["entry", "Search in file", ["focusable"]],
    ["status bar", "", [], [], { live: "polite", "xml-roles": "status" }],
    ["landmark", "", ["focusable"], [], { "xml-roles": "main" }],
  ]);
  const status = (await accessibleObjects(app)).find((o) => o.role === "status bar");
  assert.equal(status.text, "1/1", "the find status is read from the live region");

  // With no tab left, Close Tab is marked disabled.
  await app.keys(Key.Escape);
  await app.keys(Key.Control, "w");
  await app.keys(Key.Control, "w");
  await app.waitFor(async () => (await app.$$(".tab")).length === 0, { message: "no tab left" });
  await app.keys(Key.Alt, "f");
  await waitForAccessible(app, "menu", "File");
  assertObjects(await accessibleObjects(app), [
    ["menu item", "Close Tab", [], ["sensitive"]],
    ["landmark", "", [], [], { "xml-roles": "main" }],
  ]);
  await waitForTextContent(app, ".search-status", "No results");
  await app.waitFor(
    async () =>
      (await accessibleObjects(app)).some(
        (o) => o.role === "status bar" && o.text === "No results",
      ),
    { message: "the live region to read No results" },
  );
});

test("Help is a modal dialog named by its title, with its headings in order and the page beneath it out of the tree", async (t) => {
  const app = await startReader(t);
  await app.keys(Key.F1);
  await waitForAccessible(app, "dialog", "Help / Panduan");
  const objects = await accessibleObjects(app);
  assertObjects(objects, [
    ["dialog", "Help / Panduan", ["modal", "focused"]],
    ["heading", "Help / Panduan", [], [], { level: "2" }],
    ["push button", "Close"],
    ["heading", "📂 Membuka File", [], [], { level: "3" }],
    ["heading", "📄 Tab", [], [], { level: "3" }],
  ]);
  assert.equal(
    objects.find((o) => o.role === "page tab list"),
    undefined,
    "the page beneath a modal dialog is out of the tree",
  );

  await app.keys(Key.Tab);
  await app.keys(Key.Enter);
  await app.waitFor(async () => (await app.$(".dialog")) === null, { message: "Help to close" });
  await waitForAccessible(app, "page tab list", "Open documents");
});
