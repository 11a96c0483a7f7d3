// Switching tabs in the real program: each tab keeps its rendered view and
// its place, while the find bar, the contents, the focus order and the
// accessibility tree take only the shown tab.

import assert from "node:assert/strict";
import path from "node:path";
import { writeFileSync } from "node:fs";
import { test } from "node:test";
import { Key, fixture } from "./index.mjs";
import { shownTexts } from "./lib/accessibility.mjs";
import { openDocumentThroughDialog } from "./lib/document-actions.mjs";
import { waitUntilAtTop, withText } from "./lib/places.mjs";
import { scrollTop, typeKeys, waitForScrollTop, waitForTextContent } from "./lib/ui.mjs";

const WELCOME = "SELAMAT_DATANG.md";
const OTHER = "lain.md";

// A long document with level-2 headings and `matches` lines holding the word
// "Kompas", each paragraph naming its document so that the views tell apart.
function longDocument(name, matches) {
  const lines = [`# Dokumen ${name}`, "", `[Tautan ${name}](https://example.com/${name})`, ""];
  for (let section = 1; section <= 12; section += 1) {
    lines.push(`## Bagian ${name} ${section}`, "");
    for (let line = 1; line <= 30; line += 1) {
      const kompas = section <= matches && line === 15 ? " Kompas." : "";
      lines.push(`Baris ${line} bagian ${section} dokumen ${name}.${kompas}`, "");
    }
  }
  return lines.join("\n");
}

const showTab = async (app, label) => {
  const tab = await app.execute(
    `return [...document.querySelectorAll(".tab")].find((t) => t.querySelector("span")?.textContent === arguments[0]);`,
    label,
  );
  await app.click(tab);
  await app.waitForText(".tab.active > span", label);
};

// Marks the shown document's element, so that a later look tells whether it is the same one.
const markShownView = (app, mark) =>
  app.execute(`document.querySelector("#markdown-content").dataset.probe = arguments[0];`, mark);
const shownMark = (app) =>
  app.execute(`return document.querySelector("#markdown-content")?.dataset.probe ?? null;`);

const contentsLabels = (app) =>
  app.execute(`return [...document.querySelectorAll(".toc-item")].map((e) => e.textContent);`);

test("each tab keeps its view and its place; find and the contents act on the shown tab", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  writeFileSync(home.welcomeFile, longDocument("sambutan", 3));
  const other = path.join(home.docs, OTHER);
  writeFileSync(other, longDocument("lain", 2));
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  await app.waitForText(".content", "Baris 30 bagian 12 dokumen sambutan.");
  await openDocumentThroughDialog(app, other);
  await app.waitForText(".content", "Baris 30 bagian 12 dokumen lain.");

  // Each view's own place, taken with the keys.
  await app.click(".content");
  for (let i = 0; i < 3; i += 1) await app.keys(Key.PageDown);
  await app.waitFor(async () => (await scrollTop(app)) > 0, {
    message: "the view to scroll",
  });
  await markShownView(app, "lain");
  await showTab(app, WELCOME);
  await app.click(".content");
  for (let i = 0; i < 8; i += 1) await app.keys(Key.PageDown);
  await app.waitFor(async () => (await scrollTop(app)) > 0, {
    message: "the view to scroll",
  });
  await markShownView(app, "sambutan");
  await app.waitFor(
    async () => {
      const before = await scrollTop(app);
      await new Promise((resolve) => setTimeout(resolve, 300));
      return (await scrollTop(app)) === before;
    },
    { message: "the view to come to rest" },
  );
  const welcomePlace = await scrollTop(app);

  await showTab(app, OTHER);
  const otherPlace = await scrollTop(app);
  assert.ok(otherPlace > 0 && otherPlace < welcomePlace, `its own place: ${otherPlace}`);
  assert.equal(await shownMark(app), "lain", "the kept view is shown, not a new one");
  await showTab(app, WELCOME);
  await waitForScrollTop(app, welcomePlace);
  assert.equal(await shownMark(app), "sambutan");

  // One document is the shown one; the kept one is out of the focus order and the tree.
  const views =
    await app.execute(`return [...document.querySelectorAll(".content > .document-view")]
    .map((v) => ({ hidden: v.getAttribute("aria-hidden"), body: v.firstElementChild.className }));`);
  assert.deepEqual(views, [
    { hidden: null, body: "markdown-body" },
    { hidden: "true", body: "kept-markdown-body" },
  ]);
  const focusedLink = () =>
    app.execute(
      `return document.activeElement?.closest(".document-view a") ? document.activeElement.textContent : null;`,
    );
  await app.execute(`document.querySelector(".kept-markdown-body a").focus();`);
  assert.equal(await focusedLink(), null, "the kept view's link cannot take the focus");
  const reached = new Set();
  for (let i = 0; i < 40; i += 1) {
    await app.keys(Key.Tab);
    reached.add(await focusedLink());
  }
  assert.ok(reached.has("Tautan sambutan"), "Tab reaches the shown view's link");
  assert.ok(!reached.has("Tautan lain"), "Tab never enters the kept view");
  await app.waitFor(
    async () => {
      const texts = (await shownTexts(app)).join("\n");
      return texts.includes("dokumen sambutan") && !texts.includes("dokumen lain");
    },
    { message: "only the shown document in the accessibility tree" },
  );

  // The contents follow the shown tab, and an entry scrolls the shown view.
  assert.equal((await contentsLabels(app))[0], "Bagian sambutan 1");
  await showTab(app, OTHER);
  await app.waitFor(async () => (await contentsLabels(app))[0] === "Bagian lain 1", {
    message: "the contents of the shown tab",
  });
  await app.click(await app.execute(`return ${withText(".toc-item", "Bagian lain 6")};`));
  await waitUntilAtTop(app, withText(".markdown-body h2", "Bagian lain 6"), "the chosen heading");

  // Find counts in the shown tab and follows a switch.
  await app.keys(Key.Control, "f");
  await app.element(".search-input");
  await app.waitFor(
    () => app.execute(`return document.activeElement?.classList.contains("search-input");`),
    { message: "the find input to take the focus" },
  );
  await typeKeys(app, "kompas");
  await waitForTextContent(app, ".search-status", "1/2");
  await showTab(app, WELCOME);
  await waitForTextContent(app, ".search-status", "1/3");
  const marked = await app.execute(
    `return [...(CSS.highlights.get("find-match") ?? [])].map((r) => r.startContainer.parentElement.closest(".document-view").firstElementChild.className);`,
  );
  assert.ok(marked.length > 0, "matches are marked");
  assert.deepEqual([...new Set(marked)], ["markdown-body"], "only in the shown document");
});
