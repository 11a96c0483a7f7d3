// The contents of a document with thousands of headings in the real program:
// only the entries near the sidebar's view are in the page, yet the list
// scrolls to its last entry, which takes the document there, even while the
// document is still arriving.

import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { test } from "node:test";
import { fixture } from "./index.mjs";
import { waitUntilAtTop, withText } from "./lib/places.mjs";
import { wheelToEnd } from "./lib/ui.mjs";

const HEADINGS = 2000;

const contents = (app) =>
  app.execute(`const items = [...document.querySelectorAll(".toc-list > .toc-item")];
    return { labels: items.map((item) => item.textContent) };`);

test("thousands of headings keep few entries in the page, and the last one is reached", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const parts = [];
  for (let i = 0; i < HEADINGS; i += 1) {
    parts.push(`${i % 3 === 2 ? "###" : "##"} Bagian ${i}\n\nIsi bagian ${i}.\n`);
  }
  writeFileSync(home.welcomeFile, parts.join("\n"));

  const app = await startApp({ home });
  await app.waitFor(async () => (await contents(app)).labels[0] === "Bagian 0", {
    timeout: 60_000,
    message: "the contents listed",
  });
  const top = await contents(app);
  assert.ok(top.labels.length < HEADINGS / 10, `${top.labels.length} entries in the page`);

  await wheelToEnd(app, ".sidebar");
  const last = `Bagian ${HEADINGS - 1}`;
  const end = await app.waitFor(
    async () => {
      const state = await contents(app);
      return state.labels.at(-1) === last ? state : null;
    },
    { message: "the last entry in the page" },
  );
  assert.ok(!end.labels.includes("Bagian 0"), "the first entries left the page");
  const first = Number(end.labels[0].split(" ")[1]);
  assert.deepEqual(end.labels, end.labels.map((_, i) => `Bagian ${first + i}`));

  const entry = await app.execute(
    `return [...document.querySelectorAll(".toc-item")].find((i) => i.textContent === arguments[0]);`,
    last,
  );
  await app.click(entry);
  await waitUntilAtTop(app, withText("h2, h3", last), `the heading ${last}`);
  assert.equal(await app.stop(), 0);
});
