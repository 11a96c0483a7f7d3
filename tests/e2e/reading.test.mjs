// Reading lands where it should, in the real program: links inside a
// document and to documents beside it, pictures beside it, and the page's
// second line of defence against markup that was never meant to run.

import assert from "node:assert/strict";
import { cpSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { Key, PAGE_ORIGIN, fixture, openerLog, registerOpenerHandler, sleep } from "./index.mjs";
import { openDocumentThroughDialog } from "./lib/document-actions.mjs";
import { waitFor } from "./lib/wait.mjs";
import { waitUntilAtTop, waitUntilInView, withText } from "./lib/places.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const READING = path.join(here, "fixtures", "reading");
const ACTIVE_TAB_LABEL = ".tab.active > span";
const PAGE_ENTRY = `${PAGE_ORIGIN}/index.html`;
// Long enough for a wrongly started open or scroll to show.
const SETTLE_MS = 1_000;

async function linkNamed(app, text) {
  const found = await app.session.command("POST", "/elements", { using: "link text", value: text });
  assert.equal(found.length, 1, `one link reads ${JSON.stringify(text)}`);
  return found[0];
}

// The block at the top of the view, and how far the view's top lies into it.
const AT_TOP = `
  const content = document.querySelector(".content");
  const top = content.getBoundingClientRect().top;
  const block = [...document.querySelectorAll(".document-piece > *")]
    .find((element) => element.getBoundingClientRect().bottom > top);
  return { text: block.textContent.slice(0, 60), into: top - block.getBoundingClientRect().top };`;

// The contents hold only the entries near the sidebar's view: it is
// scrolled, as a reader would, until the entry at `row` is there.
const tocEntry = (app, text, row) =>
  app.waitFor(
    () =>
      app.execute(
        `const [text, row] = arguments;
         const items = [...document.querySelectorAll(".toc-item")];
         const hit = items.find((item) => item.textContent.trim() === text);
         if (hit) {
           hit.scrollIntoView({ block: "center" });
           return hit;
         }
         let scroller = document.querySelector(".toc-list");
         while (scroller && !/(auto|scroll)/.test(getComputedStyle(scroller).overflowY)) {
           scroller = scroller.parentElement;
         }
         const rows = items.map((item) => Number(item.dataset.row));
         scroller.scrollTop += (row > Math.max(...rows) ? 1 : -1) * scroller.clientHeight;
         return null;`,
        text,
        row,
      ),
    { message: `the contents entry ${text}` },
  );
const heading = (text) => withText(".markdown-body h1, .markdown-body h2", text);

async function startWithReadme(t) {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  registerOpenerHandler(home);
  cpSync(READING, home.docs, { recursive: true });
  const app = await startApp({ home });
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === "SELAMAT_DATANG.md");
  await openDocumentThroughDialog(app, path.join(home.docs, "README.md"));
  await app.waitForText(".markdown-body", "Closing paragraph 40");
  return { app, home };
}

const pictures = (app) =>
  app.waitFor(
    () =>
      app.execute(`
        const images = [...document.querySelectorAll(".markdown-body img")];
        if (!images.every((image) => image.complete)) return null;
        return Object.fromEntries(images.map((image) => [image.alt, image.naturalWidth]));`),
    { message: "every picture to finish loading" },
  );

test("links, pictures and footnotes of a document beside its files", async (t) => {
  const { app, home } = await startWithReadme(t);

  await t.test("pictures beside the document show; a missing one and a text file do not", async () => {
    assert.deepEqual(await pictures(app), {
      logo: 48,
      shot: 120,
      diagram: 64,
      spaced: 120,
      missing: 0,
      fake: 0,
    });
    assert.equal(
      await app.execute("return window.__svgScriptRan ?? null;"),
      null,
      "an SVG in an image runs no script",
    );
  });

  await t.test("anchor links scroll their heading to the top", async () => {
    for (const [link, target] of [
      ["Usage notes, the second", "Usage notes"],
      ["Install", "Install"],
      ["Café & Crème", "Café & Crème"],
    ]) {
      await app.execute("document.querySelector('.content').scrollTop = 0;");
      await app.click(await linkNamed(app, link));
      // The second "Usage notes" is the one numbered -1.
      const expression =
        link === "Usage notes, the second"
          ? `[...document.querySelectorAll(".markdown-body h2")].filter((e) => e.textContent === "Usage notes")[1]`
          : heading(target);
      await waitUntilAtTop(app, expression, `the heading "${target}" from "${link}"`);
    }
    await app.click(await linkNamed(app, "Back to top"));
    await waitUntilAtTop(app, heading("Reading Guide"), "the title from Back to top");
  });

  await t.test("a link without a target does nothing", async () => {
    await app.execute("document.querySelector('.content').scrollTop = 120;");
    await app.click(await linkNamed(app, "Nowhere"));
    await sleep(SETTLE_MS);
    assert.equal(await app.execute("return document.querySelector('.content').scrollTop;"), 120);
  });

  await t.test("footnote references go to their note and back-links to their reference", async () => {
    await app.execute("document.querySelector('.content').scrollTop = 0;");
    await app.click(await app.element(".markdown-body sup > a[href='#user-content-fn-other']"));
    await waitUntilAtTop(app, `document.getElementById("user-content-fn-other")`, "the second note");
    await app.click(await app.element("#user-content-fn-source a[href='#user-content-fnref-source-2']"));
    await waitUntilAtTop(
      app,
      `document.querySelectorAll(".markdown-body a[href='#user-content-fn-source']")[1]`,
      "the second reference to the first note",
    );
  });

  await t.test("a link to a Markdown file beside it opens it at the fragment", async () => {
    await app.click(await linkNamed(app, "Changelog, version 2"));
    await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === "CHANGELOG.md");
    await waitUntilAtTop(app, heading("Version 2"), "the changelog's Version 2");
    assert.equal((await app.recentFiles())[0], path.join(home.docs, "CHANGELOG.md"));
    await app.click(await app.element(".tab:first-child + .tab"));
    await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === "README.md");
  });

  await t.test("a missing document and a text file open nothing", async () => {
    for (const link of ["A missing document", "A text file"]) {
      await app.click(await linkNamed(app, link));
    }
    await sleep(SETTLE_MS);
    assert.deepEqual(await app.texts(".tab > span"), [
      "SELAMAT_DATANG.md",
      "README.md",
      "CHANGELOG.md",
    ]);
    assert.equal(await app.text(ACTIVE_TAB_LABEL), "README.md");
  });

  await t.test("nothing reached the opener and the page never navigated", async () => {
    assert.deepEqual(openerLog(home), []);
    assert.equal(await app.execute("return location.href;"), PAGE_ENTRY);
  });
});

// A document over the size that is rendered piece by piece, its contents
// linking to headings far down that are not laid out yet.
function largeDocument(sections) {
  const parts = ["# Large guide", ""];
  for (let index = 1; index <= sections; index += 1) {
    if (index % 20 === 0) parts.push(`- [Go to section ${index}](#section-${index})`);
  }
  parts.push("");
  for (let index = 1; index <= sections; index += 1) {
    parts.push(`## Section ${index}`, "");
    for (let line = 0; line < 6; line += 1) {
      parts.push(`Text of section ${index}, paragraph ${line}: enough words to fill a line or so.`, "");
    }
    if (index === 5) parts.push("A claim with a note far down[^far].", "");
  }
  parts.push("[^far]: The note, at the very end.", "");
  return parts.join("\n");
}

test("in a large document anchors far down land at the top", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const file = path.join(home.docs, "large.md");
  const text = largeDocument(240);
  assert.ok(text.length > 100 * 1024, "large enough to be rendered in pieces");
  writeFileSync(file, text);
  const app = await startApp({ home });
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === "SELAMAT_DATANG.md");
  await openDocumentThroughDialog(app, file);
  await app.element(".document-blocks .document-piece h2");
  for (const section of [220, 120, 240]) {
    await app.execute("document.querySelector('.content').scrollTop = 0;");
    // Back at the top, the first piece is filled again.
    await app.element(`a[href="#section-${section}"]`);
    await app.click(await linkNamed(app, `Go to section ${section}`));
    await waitUntilAtTop(app, heading(`Section ${section}`), `section ${section}`);
  }

  // The note's back-link leads to its reference, in a piece far above.
  await app.execute("const c = document.querySelector('.content'); c.scrollTop = c.scrollHeight;");
  await app.click(await app.element("#user-content-fn-far a[href='#user-content-fnref-far']"));
  await waitUntilAtTop(
    app,
    `document.querySelector(".document-piece a[href='#user-content-fn-far']")`,
    "the reference of the far note",
  );

  // And the reference leads to its note, whose section is not laid out up here.
  await app.click(await app.element(".document-piece a[href='#user-content-fn-far']"));
  await waitUntilAtTop(app, `document.querySelector("#user-content-fn-far")`, "the far note");
});

test("markup injected into the page does not run", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const app = await startApp({ home });
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === "SELAMAT_DATANG.md");
  await app.execute(`
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (event) =>
      window.__violations.push(event.violatedDirective));
    const script = document.createElement("script");
    script.textContent = "window.__inlineRan = true";
    document.body.append(script);
    const holder = document.createElement("div");
    holder.innerHTML =
      '<img src="/.image/nowhere.png" onerror="window.__handlerRan = true">' +
      '<a id="injected" href="javascript:window.__addressRan = true">injected</a>';
    document.body.prepend(holder);`);
  await app.click("#injected");
  await sleep(SETTLE_MS);
  assert.deepEqual(
    await app.execute(
      "return [window.__inlineRan ?? null, window.__handlerRan ?? null, window.__addressRan ?? null];",
    ),
    [null, null, null],
  );
  const violations = await app.execute("return window.__violations;");
  assert.ok(
    violations.some((directive) => directive.startsWith("script-src")),
    `the policy refused them: ${JSON.stringify(violations)}`,
  );
  assert.equal(await app.execute("return location.href;"), PAGE_ENTRY);
  // The page itself still works under the policy: its script rendered the welcome document.
  assert.ok((await app.$$(".markdown-body h1")).length > 0);
});

test("in a large document the contents and find go to the real place, and tabs keep theirs", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const large = path.join(home.docs, "large.md");
  writeFileSync(
    large,
    `![logo](pictures/logo.png)\n\n${largeDocument(240)}\nA note holds a picture.[^pic]\n\n[^pic]: ![note logo](pictures/logo.png)\n\nThe last line holds a [needle](https://example.com/needle).\n`,
  );
  cpSync(path.join(READING, "logo.png"), path.join(home.docs, "pictures", "logo.png"));
  const small = path.join(home.docs, "small.md");
  writeFileSync(small, `# Small\n\n${"A line of the small document.\n\n".repeat(200)}`);
  const app = await startApp({ home });
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === "SELAMAT_DATANG.md");
  await app.execute("document.querySelector('.content').scrollTop = 300;");
  await openDocumentThroughDialog(app, large);
  assert.equal(
    await app.execute("return document.querySelector('.content').scrollTop;"),
    0,
    "a new document starts at its top",
  );
  await app.waitFor(() => app.execute("return document.querySelector('.document-blocks')?.getAttribute('aria-busy') === 'false';"), {
    message: "the large document rendered",
  });
  assert.deepEqual(await pictures(app), { logo: 48 }, "a large document's pictures resolve too");
  // So do those of its footnotes, which come into the page only near the end.
  await app.execute("const c = document.querySelector('.content'); c.scrollTop = c.scrollHeight;");
  await app.element("section[data-footnotes] img");
  assert.equal((await pictures(app))["note logo"], 48, "a footnote's picture resolves too");
  await app.execute("document.querySelector('.content').scrollTop = 0;");

  for (const section of [200, 37]) {
    await app.click(await tocEntry(app, `Section ${section}`, section - 1));
    await waitUntilAtTop(app, heading(`Section ${section}`), `contents entry Section ${section}`);
  }

  await app.keys(Key.Control, "f");
  await app.element(".search-input");
  await sleep(100);
  await app.type(".search-input", "section 150, paragraph 3");
  await app.waitForText(".search-status", "1/1");
  await app.keys(Key.Enter);
  const match = `[...document.querySelectorAll(".markdown-body p")].find((p) => p.textContent.startsWith("Text of section 150, paragraph 3"))`;
  await waitUntilInView(app, match, "the match in section 150");
  // The mark follows the step's frame, once the match's piece is in.
  await waitFor(() => app.execute("return CSS.highlights.get('find-current')?.size === 1;"), {
    timeout: 5_000,
    message: "the current match is marked",
  });
  // A match in a link's address shows as its link's block.
  await app.execute("document.querySelector('.search-input').select();");
  await app.type(".search-input", "example.com/needle");
  await app.waitForText(".search-status", "1/1");
  await app.keys(Key.Enter);
  await waitUntilInView(app, withText(".markdown-body p", "The last line holds a needle."), "the link's paragraph");
  await app.keys(Key.Escape);
  assert.equal(await app.execute("return CSS.highlights.size;"), 0, "no marks once the bar is closed");

  // Each tab keeps its place: the large one in its middle, the welcome one where it was.
  await app.click(await tocEntry(app, "Section 120", 119));
  await waitUntilAtTop(app, heading("Section 120"), "contents entry Section 120");
  await app.execute("document.querySelector('.content').scrollBy(0, 100);");
  await sleep(300);
  const largePlace = await app.execute(AT_TOP);
  await openDocumentThroughDialog(app, small);
  assert.equal(await app.execute("return document.querySelector('.content').scrollTop;"), 0);
  await app.execute("document.querySelector('.content').scrollTop = 500;");
  await sleep(100);
  await app.click(await app.element(".tab:first-child"));
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === "SELAMAT_DATANG.md");
  assert.equal(await app.execute("return document.querySelector('.content').scrollTop;"), 300);
  await app.click(await app.element(".tab:last-child"));
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === "small.md");
  assert.equal(await app.execute("return document.querySelector('.content').scrollTop;"), 500);
  // Opening an open document again refreshes it in place.
  await openDocumentThroughDialog(app, small);
  await sleep(200);
  assert.equal(await app.execute("return document.querySelector('.content').scrollTop;"), 500);
  await app.click(await app.element(".tab:nth-child(2)"));
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === "large.md");
  // Its pieces are laid out anew; the same text comes back to the top.
  const back = await app.waitFor(
    async () => {
      const place = await app.execute(AT_TOP);
      return place.text === largePlace.text && Math.abs(place.into - largePlace.into) <= 3 && place;
    },
    { message: () => `the large document back at ${JSON.stringify(largePlace)}` },
  );
  assert.ok(back);
});
