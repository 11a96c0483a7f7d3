// The layout at the smallest window: a strip of five tabs that overflows,
// a document with wide parts, and a File menu longer than the window.

import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { fixture } from "./index.mjs";
import { chooseMenuEntry, fileItem, menuItem, menuTrigger, openMenu } from "./lib/ui.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const WIDE = "lebar.md";
const OTHERS = [
  "catatan-rapat-mingguan.md",
  "rencana-rilis-berikutnya.md",
  "daftar-periksa-pengujian.md",
  "ringkasan-umpan-balik.md",
];
const SMALLEST = { width: 640, height: 400 };
const THEMES = ["🌙 Dark", "☀️ Light", "📖 Warm"];

// Boxes of the active tab and of the strip, and how the strip scrolls.
const stripState = (app) =>
  app.execute(`
    const bar = document.querySelector(".tab-bar");
    const tab = bar.querySelector(".tab.active");
    const box = (element) => element.getBoundingClientRect().toJSON();
    return {
      bar: box(bar),
      active: box(tab),
      label: tab.firstElementChild.textContent,
      scrollLeft: bar.scrollLeft,
      overflows: bar.scrollWidth > bar.clientWidth,
      scrollBarHeight: bar.offsetHeight - bar.clientHeight - bar.clientTop -
        parseFloat(getComputedStyle(bar).borderBottomWidth),
    };`);

function assertActiveInView(state, label) {
  assert.equal(state.label, label);
  assert.ok(
    state.active.left >= state.bar.left - 0.5 && state.active.right <= state.bar.right + 0.5,
    `the active tab ${label} (${state.active.left}–${state.active.right}) lies inside the strip (${state.bar.left}–${state.bar.right})`,
  );
}

async function openFromFolder(app, label) {
  await app.click(await fileItem(app, label));
  await app.waitForText(".tab.active > span", label);
}

// One turn of the ordinary (vertical) mouse wheel over a point.
async function wheelDown(app, x, y) {
  await app.session.performActions([
    {
      type: "wheel",
      id: "wheel",
      actions: [
        {
          type: "scroll",
          x: Math.round(x),
          y: Math.round(y),
          deltaX: 0,
          deltaY: 120,
          origin: "viewport",
        },
      ],
    },
  ]);
  await app.session.releaseActions();
}

// Opens the File menu, which is taller than the window, and closes it again.
async function assertFileMenuScrollsInside(app) {
  await openMenu(app, "File");
  const menu = await app.execute(`
    const dropdown = document.querySelector(".menu-dropdown");
    return { bottom: dropdown.getBoundingClientRect().bottom, scroll: dropdown.scrollHeight,
             client: dropdown.clientHeight, window: innerHeight };`);
  assert.ok(menu.bottom <= menu.window, `the menu ends inside the window: ${JSON.stringify(menu)}`);
  assert.ok(menu.scroll > menu.client, "the menu is longer than the room and scrolls");
  const quit = await app.execute(`
    const quit = [...document.querySelectorAll(".menu-dropdown > .menu-item")].at(-1);
    quit.scrollIntoView({ block: "nearest" });
    const box = quit.getBoundingClientRect();
    return { label: quit.firstElementChild?.textContent ?? quit.textContent, bottom: box.bottom };`);
  assert.match(quit.label, /Quit/);
  assert.ok(quit.bottom <= menu.window, "its last entry can be scrolled into view");
  await app.click(await menuTrigger(app, "File"));
}

test("at the smallest window the tab strip, wide content and the File menu stay usable", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const folder = path.join(home.docs, "proyek");
  mkdirSync(folder);
  copyFileSync(path.join(here, "fixtures", "layout", WIDE), path.join(folder, WIDE));
  for (const name of OTHERS) writeFileSync(path.join(folder, name), `# ${name}\n\nIsi singkat.\n`);

  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  await app.session.command("POST", "/window/rect", SMALLEST);
  assert.deepEqual(
    await app.execute("return { width: innerWidth, height: innerHeight };"),
    SMALLEST,
  );
  await chooseMenuEntry(app, "File", "Open Folder");
  await app.chooseInFolderDialog(folder);

  await t.test(
    "the newest of five tabs is in view and the strip shows that it scrolls",
    async () => {
      for (const name of [...OTHERS, WIDE]) await openFromFolder(app, name);
      assert.equal((await app.texts(".tab > span")).length, 6);
      const state = await stripState(app);
      assert.ok(state.overflows, "six tabs do not fit in the strip");
      assert.ok(state.scrollLeft > 0, "the strip scrolled to the newest tab");
      assert.ok(state.scrollBarHeight > 0, "the overflowing strip shows a scroll bar");
      assertActiveInView(state, WIDE);
    },
  );

  await t.test("a tab scrolled out of view comes back when it is made active", async () => {
    await openFromFolder(app, OTHERS[0]);
    assertActiveInView(await stripState(app), OTHERS[0]);
    await openFromFolder(app, WIDE);
    assertActiveInView(await stripState(app), WIDE);
  });

  await t.test("the vertical wheel scrolls the strip sideways", async () => {
    const before = await stripState(app);
    await app.execute("document.querySelector('.tab-bar').scrollLeft = 0;");
    const { bar } = before;
    await wheelDown(app, bar.left + bar.width / 2, bar.top + bar.height / 2);
    await app.waitFor(async () => (await stripState(app)).scrollLeft > 0, {
      message: "the strip to move right under the wheel",
    });
  });

  await t.test("wide parts scroll in their own box; the text column never does", async () => {
    const sizes = await app.execute(`
      const content = document.querySelector(".content");
      const width = (css) => {
        const element = content.querySelector(css);
        return { scroll: element.scrollWidth, client: element.clientWidth,
                 right: element.getBoundingClientRect().right };
      };
      return {
        content: { scroll: content.scrollWidth, client: content.clientWidth,
                   right: content.getBoundingClientRect().right },
        table: width(".markdown-body table"),
        code: width(".markdown-body pre > code"),
        word: width(".markdown-body p:nth-of-type(2)"),
      };`);
    assert.ok(
      sizes.content.scroll <= sizes.content.client,
      `the content area does not scroll sideways: ${JSON.stringify(sizes.content)}`,
    );
    for (const part of ["table", "code"]) {
      assert.ok(sizes[part].scroll > sizes[part].client, `the ${part} scrolls in its own box`);
      assert.ok(sizes[part].right <= sizes.content.right, `the ${part} box stays in the column`);
    }
    assert.ok(sizes.word.scroll <= sizes.word.client, "the long word breaks inside its paragraph");
  });

  await t.test("task items carry a visible box and no bullet", async () => {
    const tasks = await app.execute(`
      return [...document.querySelectorAll(".markdown-body li.task-list-item")].map((item) => {
        const box = item.querySelector("input[type=checkbox]");
        const style = getComputedStyle(box);
        return { list: item.parentElement.tagName, marker: getComputedStyle(item).listStyleType,
                 size: box.getBoundingClientRect().width, border: style.borderTopWidth,
                 inColumn: box.getBoundingClientRect().left >= item.parentElement.getBoundingClientRect().left };
      });`);
    assert.deepEqual(
      tasks.map(({ list, marker }) => [list, marker]),
      [
        ["UL", "none"],
        ["UL", "none"],
        ["OL", "decimal"],
      ],
      "bullets go, numbers stay",
    );
    for (const task of tasks) {
      assert.ok(task.size >= 10 && task.border === "2px" && task.inColumn, JSON.stringify(task));
    }
    const bullet = await app.execute(
      "return getComputedStyle(document.querySelector('.markdown-body li:not(.task-list-item)')).listStyleType;",
    );
    assert.equal(bullet, "disc", "an ordinary item keeps its bullet");
  });

  await t.test("the File menu scrolls inside the window", async () => {
    await assertFileMenuScrollsInside(app);
  });

  await t.test("screenshots of the three themes", async () => {
    const shots = path.join(tmpdir(), "quillview-layout-screenshots");
    mkdirSync(shots, { recursive: true });
    for (const theme of THEMES) {
      // The menu is taller than the window: its theme entries lie below the fold.
      await openMenu(app, "File");
      const entry = await menuItem(app, theme);
      await app.execute("arguments[0].scrollIntoView({ block: 'nearest' });", entry);
      await app.click(entry);
      const name = theme.split(" ")[1].toLowerCase();
      for (const [part, css] of [
        ["top", ".markdown-body h1"],
        ["tasks", ".markdown-body .contains-task-list"],
      ]) {
        await app.execute("document.querySelector(arguments[0]).scrollIntoView();", css);
        await app.screenshot(path.join(shots, `smallest-${name}-${part}.png`));
      }
    }
    t.diagnostic(`screenshots in ${shots}`);
  });
});

// The desktop's text scaling reaches the program through GDK, as the page
// zoom: at twice the size the window holds half as many CSS pixels.
test("at 200 % text size the File menu stays inside the window", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  home.env.GDK_DPI_SCALE = "2";
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  await assertFileMenuScrollsInside(app);
});
