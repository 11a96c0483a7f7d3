// Large documents in the real program: the first screen shows quickly, the
// window answers while the rest is rendered, the finished view equals the
// whole-text rendering, and closing a tab mid-render stops its work.

import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { mkdirSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { generateDocument } from "../../bench/generate-document.mjs";
import { treeCpuMs } from "../../bench/lib/process-tree.mjs";
import {
  Key,
  PAGE_ORIGIN,
  fixture,
  openerLog,
  registerOpenerHandler,
  sleep,
  waitFor,
} from "./index.mjs";
import { openFolderThroughDialog } from "./lib/document-actions.mjs";
import { pieceCount, readFootnotes, readWholeDocument } from "./lib/large-document.mjs";
import { fileItem, menuTrigger, openMenu, tabCloseButton } from "./lib/ui.mjs";

const WELCOME = "SELAMAT_DATANG.md";
const pageRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../page");

// Records, inside the page, when the click on a folder entry happened, when
// its tab appeared (the text has crossed the bridge), when the document's
// first element was shown, and the longest gap between animation frames.
const ARM_PROBE = `
  const [label, firstText] = arguments;
  const probe = { clicked: null, textArrived: null, firstScreen: null, longestFrameGap: 0 };
  window.__largeProbe = probe;
  document.addEventListener("click", (event) => {
    if (probe.clicked === null && event.target.closest(".file-item")) probe.clicked = performance.now();
  }, true);
  let last = performance.now();
  const frame = (now) => {
    if (probe.clicked !== null) probe.longestFrameGap = Math.max(probe.longestFrameGap, now - last);
    last = now;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  const observer = new MutationObserver(() => {
    const tab = document.querySelector(".tab.active > span")?.textContent;
    if (tab !== label) return;
    probe.textArrived ??= performance.now();
    const first = document.querySelector("#markdown-content > .document-blocks .document-piece")?.firstElementChild;
    if (first && first.textContent === firstText) {
      probe.firstScreen = performance.now();
      observer.disconnect();
    }
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
`;

const readProbe = (app) => app.execute("return window.__largeProbe;");
async function clickFileItem(app, label) {
  await app.click(await fileItem(app, label));
}

async function openLargeDocument(t, size) {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  registerOpenerHandler(home);
  const folder = path.join(home.docs, "besar");
  mkdirSync(folder);
  const text = generateDocument({ size, seed: 5 });
  const label = "besar.md";
  writeFileSync(path.join(folder, label), text);
  const firstText = text.slice(0, text.indexOf("\n")).replace(/^#+ /, "");

  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", WELCOME);
  await openFolderThroughDialog(app, folder);
  await app.execute(ARM_PROBE, label, firstText);
  await clickFileItem(app, label);
  await app.waitFor(async () => (await readProbe(app)).firstScreen !== null, {
    timeout: 30_000,
    message: "the document's first screen",
  });
  return { app, home, text, label };
}

// The whole-text pipeline in Node, with the settings the page gives it.
async function wholeTextShape(text) {
  const requireFromPage = createRequire(path.join(pageRoot, "package.json"));
  const load = (name) => import(pathToFileURL(requireFromPage.resolve(name)).href);
  const [{ createElement }, { renderToStaticMarkup }, markdown, gfm, highlight, { JSDOM }] =
    await Promise.all(
      [
        "react",
        "react-dom/server",
        "react-markdown",
        "remark-gfm",
        "rehype-highlight",
        "jsdom",
      ].map(load),
    );
  const html = renderToStaticMarkup(
    createElement(markdown.default, {
      remarkPlugins: [gfm.default],
      rehypePlugins: [highlight.default],
      children: text.replace(/\r\n?/g, "\n"),
    }),
  );
  const body = new JSDOM(`<div>${html}</div>`).window.document.body.firstElementChild;
  const list = body.querySelector(":scope > section.footnotes > ol");
  const notes = [...list.children].map((item) => item.textContent);
  list.replaceChildren();
  return { blocks: body.childElementCount, textHash: hash(body.textContent), notes };
}

const hash = (text) => createHash("sha256").update(text).digest("hex");

test("a 3 MB document shows its first screen fast and the window answers while it renders", async (t) => {
  const { app, label } = await openLargeDocument(t, 3_000_000);
  const probe = await readProbe(app);
  const firstScreenMs = probe.firstScreen - probe.clicked;
  t.diagnostic(`text arrived after ${Math.round(probe.textArrived - probe.clicked)} ms`);
  t.diagnostic(`first screen after ${Math.round(firstScreenMs)} ms`);
  assert.ok(firstScreenMs < 10_000, `first screen after ${firstScreenMs} ms`);

  // Still rendering: the menus and the find bar answer meanwhile.
  const piecesAtFirstScreen = await pieceCount(app);
  await openMenu(app, "File");
  await app.click(await menuTrigger(app, "File"));
  await app.waitFor(async () => (await app.$(".menubar > .menu-dropdown")) === null, {
    message: "the menu to close",
  });
  await app.keys(Key.Control, "f");
  await app.type(".search-input", "fn");
  await app.waitFor(
    async () =>
      /^1\/\d+$/.test(
        await app.execute('return document.querySelector(".search-status")?.textContent ?? "";'),
      ),
    { message: "the find bar to count matches" },
  );
  await app.waitFor(async () => (await pieceCount(app)) > piecesAtFirstScreen, {
    timeout: 60_000,
    message: "the document to grow after its first screen",
  });
  const stillRendering = await app.execute(
    'return document.querySelector("#markdown-content > .document-blocks").getAttribute("aria-busy") === "true";',
  );
  assert.ok(stillRendering, "the actions ran before the document was complete");

  // While the renderer works the program is busy; once its tab closes, its
  // work stops and the program goes quiet.
  const pid = await app.pid();
  const busyStart = treeCpuMs(pid);
  await sleep(2_000);
  const busyMs = treeCpuMs(pid) - busyStart;
  await app.click(await tabCloseButton(app, label));
  await app.waitForText(".tab.active > span", WELCOME);
  await sleep(1_000);
  const quietStart = treeCpuMs(pid);
  const piecesAfterClose = await pieceCount(app);
  await sleep(2_000);
  const quietMs = treeCpuMs(pid) - quietStart;
  t.diagnostic(`CPU over 2 s: ${busyMs} ms rendering, ${quietMs} ms after closing the tab`);
  t.diagnostic(`longest frame gap: ${Math.round((await readProbe(app)).longestFrameGap)} ms`);
  assert.ok(busyMs > 1_000, `the renderer was working (${busyMs} ms CPU in 2 s)`);
  assert.ok(quietMs < busyMs / 3, `work stopped after closing (${quietMs} ms CPU in 2 s)`);
  assert.equal(await pieceCount(app), piecesAfterClose, "nothing is added after closing");
  assert.equal(await app.stop(), 0);
});

test("a 1 MB document ends up exactly as the whole-text rendering, its links going to the opener", async (t) => {
  // Over a mebibyte the host hands the text over to be fetched, and the page
  // passes its bytes on to the render workers: the way every large text comes.
  const { app, home, text } = await openLargeDocument(t, 1_100_000);
  const expected = await wholeTextShape(text);
  await app.waitFor(
    () =>
      app.execute(
        'return document.querySelector("#markdown-content > .document-blocks").getAttribute("aria-busy") === "false";',
      ),
    { timeout: 180_000, message: "the whole document to be rendered" },
  );
  const outside = await app.execute(
    'return [...document.querySelector("#markdown-content").childNodes].map((node) => node.className ?? node.data);',
  );
  assert.deepEqual(outside, ["document-blocks"]);
  const shown = await readWholeDocument(app);
  assert.equal(shown.blocks, expected.blocks);
  assert.equal(hash(shown.text), expected.textHash);
  const notes = await readFootnotes(app);
  assert.equal(notes.length, expected.notes.length);
  assert.deepEqual(notes, expected.notes);
  t.diagnostic(
    `rendered completely after ${Math.round(
      await app.execute("return performance.now() - window.__largeProbe.clicked;"),
    )} ms`,
  );

  // The document's links arrive as HTML; a click still goes to the system
  // opener and nowhere else.
  await app.execute('document.querySelector("#markdown-content").scrollIntoView();');
  const link = await app.waitFor(
    () =>
      app.execute(
        `const link = document.querySelector('#markdown-content a[href^="https://"]');
         link?.scrollIntoView({ block: "center" });
         return link;`,
      ),
    { message: "a link near the top" },
  );
  const href = await app.execute("return arguments[0].href;", link);
  await app.click(link);
  await waitFor(() => openerLog(home).length > 0, {
    message: "the opener to be asked",
  });
  await sleep(500);
  assert.deepEqual(openerLog(home), [href]);
  assert.ok((await app.execute("return location.href;")).startsWith(PAGE_ORIGIN));
  assert.equal(await app.stop(), 0);
});
