// Should the web process end under the page, the page comes back with the
// documents that were open, watched as before.

import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fixture, waitFor } from "./index.mjs";
import { shownTexts } from "./lib/accessibility.mjs";
import { processesUsing } from "./lib/temp-home.mjs";
import { requestWindowClose } from "./lib/ui.mjs";

// Each tab's close button is named after its document.
const CLOSE_BUTTON = /^Close .+\.md$/;

function webProcessesOf(home) {
  return processesUsing(home.root).filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitWebProces");
    } catch {
      return false;
    }
  });
}

// WebDriver ends its session when the page crashes; what the window shows
// afterwards is read through the accessibility service instead.
const shows = (app, { heading, tabs }) =>
  waitFor(
    async () => {
      const texts = await shownTexts(app);
      return (
        texts.includes(heading) && texts.filter((text) => CLOSE_BUTTON.test(text)).length === tabs
      );
    },
    { timeout: 20_000, message: `the window to show ${heading} in ${tabs} tabs` },
  );

test("a page whose web process was killed is loaded again with its documents, watched as before", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const files = ["satu.md", "dua.md"].map((name) => {
    const file = path.join(home.docs, name);
    writeFileSync(file, `# ${name} terbuka\n`);
    return file;
  });
  const app = await startApp({ home, args: ["--automation", ...files] });
  await app.waitForText(".tab.active > span", "dua.md");
  await shows(app, { heading: "dua.md terbuka", tabs: 3 });

  const [web] = webProcessesOf(home);
  assert.ok(web, "the page's web process");
  process.kill(web, "SIGKILL");
  await waitFor(() => !webProcessesOf(home).includes(web), { message: "the web process to end" });
  await shows(app, { heading: "dua.md terbuka", tabs: 3 });
  assert.notEqual(webProcessesOf(home)[0], web, "a new web process shows the page");

  writeFileSync(files[1], "# dua.md lagi\n");
  await shows(app, { heading: "dua.md lagi", tabs: 3 });

  await requestWindowClose(app);
  assert.equal(await app.exitStatus(), 0);
});
