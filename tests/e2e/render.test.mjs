// Documents as the real web view renders them: every construct, the styles
// that colour them in each theme, link clicks that reach the system opener
// exactly once or not at all, and hostile documents that must stay inert.

import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import {
  Key,
  PAGE_ORIGIN,
  fixture,
  openerLog,
  registerOpenerHandler,
  sleep,
  waitFor,
} from "./index.mjs";
import {
  computedStyle,
  openDocumentThroughDialog,
  openFolderThroughDialog,
  rgb,
} from "./lib/document-actions.mjs";
import { chooseMenuEntry } from "./lib/ui.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const ALL_CONSTRUCTS = path.join(here, "fixtures", "all-constructs.md");
const HOSTILE_FOLDERS = [
  path.join(here, "..", "..", "page", "src", "markdown", "__fixtures__", "hostile"),
  path.join(here, "fixtures", "hostile"),
];

const WELCOME = "SELAMAT_DATANG.md";
const ACTIVE_TAB_LABEL = ".tab.active > span";
const PAGE_ENTRY = `${PAGE_ORIGIN}/index.html`;
// Long enough for a second, unwanted request to reach the stand-in opener.
const SETTLE_MS = 1_500;

// Comments show in each theme's dimmest text that stays readable on code;
// the dark theme's is its --text-dim.
const THEMES = [
  { name: "dark", entry: "🌙 Dark", bg: "#1e1e2e", text: "#cdd6f4", comment: "#6c7086" },
  { name: "light", entry: "☀️ Light", bg: "#ffffff", text: "#212529", comment: "#5c636a" },
  { name: "warm", entry: "📖 Warm", bg: "#faf6ef", text: "#3c3c3c", comment: "#685f53" },
].map((theme) => ({
  ...theme,
  accent: { dark: "#89b4fa", light: "#1466ae", warm: "#7c5937" }[theme.name],
  surface: { dark: "#313244", light: "#e9ecef", warm: "#ede6d8" }[theme.name],
}));

// Colours of highlighted tokens: the same hues in every theme, darker on the
// light backgrounds.
const TOKEN_COLOURS = [
  { css: ".hljs-keyword", dark: "#cba6f7", light: "#904de0", warm: "#8b45de" },
  { css: ".hljs-string", dark: "#a6e3a1", light: "#1f8217", warm: "#1e7c16" },
  { css: ".hljs-number", dark: "#fab387", light: "#b2571f", warm: "#ab541e" },
  { css: ".hljs-title", dark: "#89b4fa", light: "#2b6dda", warm: "#2568d4" },
].map(({ css, ...colours }) => ({ css: `pre code.language-javascript ${css}`, ...colours }));

async function linkNamed(app, text) {
  const found = await app.session.command("POST", "/elements", { using: "link text", value: text });
  assert.equal(found.length, 1, `one link reads ${JSON.stringify(text)}`);
  return found[0];
}

async function chooseTheme(app, theme) {
  await chooseMenuEntry(app, "File", theme.entry);
  await app.waitFor(
    async () => (await app.execute("return document.documentElement.dataset.theme")) === theme.name,
    { message: `data-theme ${theme.name}` },
  );
}

async function windowCount(app) {
  return (await app.session.command("GET", "/window/handles")).length;
}

// One pass over the rendered document that gathers what the assertions need.
const DESCRIBE_DOCUMENT = `
  const body = document.querySelector(".markdown-body");
  const text = (node) => node.textContent;
  return {
    children: [...body.childNodes]
      .map((node) => node.nodeType === Node.ELEMENT_NODE
        ? node.tagName.toLowerCase()
        : node.textContent.trim() && "#text " + node.textContent.trim())
      .filter(Boolean),
    codeBlocks: [...body.querySelectorAll("pre > code")].map((code) => ({
      className: code.className,
      tokens: code.querySelectorAll("span[class^='hljs-']").length,
    })),
    struck: [...body.querySelectorAll("del")].map(text),
    firstParagraph: text(body.querySelector("p")),
    breaks: body.querySelector("p").querySelectorAll("br").length,
    orderedStart: body.querySelector("ol").getAttribute("start"),
    tasks: [...body.querySelectorAll("ul.contains-task-list > li.task-list-item")].map((li) => {
      const box = li.firstChild;
      return { tag: box.tagName, type: box.type, disabled: box.disabled, checked: box.checked,
               text: li.textContent };
    }),
    headerAlign: [...body.querySelectorAll("thead th")].map((th) => th.style.textAlign),
    rows: [...body.querySelectorAll("tbody tr")].map((tr) =>
      [...tr.cells].map((cell) => [cell.textContent, cell.style.textAlign])),
    links: [...body.querySelectorAll("a")].map((a) => ({
      text: a.textContent,
      href: a.getAttribute("href"),
      attributes: a.getAttributeNames().sort(),
    })),
    image: (() => {
      const img = body.querySelector("img");
      return { src: img.getAttribute("src"), alt: img.alt, title: img.title,
               complete: img.complete, naturalWidth: img.naturalWidth };
    })(),
    footnotes: (() => {
      const section = body.querySelector(":scope > section");
      return {
        isLast: section === body.lastElementChild,
        className: section.className,
        dataFootnotes: section.hasAttribute("data-footnotes"),
        heading: [section.firstElementChild.tagName, section.firstElementChild.id,
                  section.firstElementChild.className, text(section.firstElementChild)],
        items: [...section.querySelectorAll("ol > li")].map((li) => [li.id, text(li).trim()]),
      };
    })(),
    references: [...body.querySelectorAll("sup > a")].map((a) => [text(a), a.getAttribute("href")]),
    unsafeElements: body.querySelectorAll("div, b, span:not([class]), script, style, iframe").length,
    bodyText: body.textContent,
  };
`;

test("a document with every construct renders, styles and opens links as specified", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  registerOpenerHandler(home);
  const file = path.join(home.docs, "all-constructs.md");
  copyFileSync(ALL_CONSTRUCTS, file);

  const app = await startApp({ home });
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === WELCOME);
  await openDocumentThroughDialog(app, file);
  await app.waitForText(".markdown-body", "The end.");

  await t.test("produces the elements and attributes of each construct", async () => {
    const doc = await app.execute(DESCRIBE_DOCUMENT);
    assert.deepEqual(doc.children, [
      "h1",
      "h2",
      "p",
      ...Array(6).fill("pre"),
      "blockquote",
      "ul",
      "ol",
      "ul",
      "table",
      "p",
      "p",
      "p",
      "p",
      '#text <div class="raw">Literal <b>HTML</b> block</div>',
      "p",
      "p",
      "hr",
      "p",
      "section",
    ]);
    assert.deepEqual(
      doc.codeBlocks.map(({ className }) => className),
      [
        "hljs language-javascript",
        "hljs language-JS",
        "hljs language-python",
        "hljs language-zorblang",
        "",
        "",
      ],
    );
    const tokens = doc.codeBlocks.map(({ tokens }) => tokens > 0);
    assert.deepEqual(tokens, [true, true, true, false, false, false], "token spans per block");

    assert.deepEqual(doc.struck, ["one tilde", "two tildes", "2"]);
    assert.match(doc.firstParagraph, /a ~~~three-tilde~~~ run/);
    assert.equal(doc.breaks, 1, "one hard line break");
    assert.equal(doc.orderedStart, "3");
    assert.deepEqual(
      doc.tasks.map(({ tag, type, disabled, checked, text }) => [
        tag,
        type,
        disabled,
        checked,
        text,
      ]),
      [
        ["INPUT", "checkbox", true, false, " open task"],
        ["INPUT", "checkbox", true, true, " done task"],
        ["INPUT", "checkbox", true, true, " also done"],
      ],
    );

    assert.deepEqual(doc.headerAlign, ["left", "center", "right", ""]);
    assert.deepEqual(doc.rows, [
      [
        ["l1", "left"],
        ["c1", "center"],
        ["r1", "right"],
        ["n1", ""],
      ],
      [
        ["l2", "left"],
        ["c2", "center"],
        ["", "right"],
        ["", ""],
      ],
      [
        ["l3", "left"],
        ["c3", "center"],
        ["r3", "right"],
        ["n3", ""],
      ],
    ]);

    assert.deepEqual(
      doc.links.map(({ text, href }) => [text, href]),
      [
        ["titled link", "https://example.com/titled"],
        ["reference link", "https://example.com/reference"],
        ["https://example.org/auto", "https://example.org/auto"],
        ["https://example.net/bare", "https://example.net/bare"],
        ["www.example.com", "http://www.example.com"],
        ["someone@example.com", "mailto:someone@example.com"],
        ["script link", ""],
        ["anchor link", "#every-construct"],
        ["relative link", "notes/other.md"],
        ["1", "#user-content-fn-note"],
        ["1", "#user-content-fn-note"],
        ["2", "#user-content-fn-second"],
        ["↩", "#user-content-fnref-note"],
        ["↩2", "#user-content-fnref-note-2"],
        ["↩", "#user-content-fnref-second"],
      ],
    );
    for (const link of doc.links) {
      assert.deepEqual(link.attributes, ["href", "rel", "target"], `attributes of ${link.text}`);
    }

    assert.deepEqual(
      { src: doc.image.src, alt: doc.image.alt, title: doc.image.title },
      // Resolved beside the document, where no such picture is.
      {
        src: `/.image${home.docs}/images/picture.png`,
        alt: "Relative image",
        title: "Image title",
      },
    );

    assert.deepEqual(doc.footnotes, {
      isLast: true,
      className: "footnotes",
      dataFootnotes: true,
      heading: ["H2", "footnote-label", "sr-only", "Footnotes"],
      items: [
        ["user-content-fn-note", "The footnote's text. ↩ ↩2"],
        ["user-content-fn-second", "The second footnote. ↩"],
      ],
    });
    assert.doesNotMatch(doc.bodyText, /Nobody references this one/);

    assert.equal(doc.unsafeElements, 0, "no element made from the document's HTML");
    assert.match(
      doc.bodyText,
      /Inline <span style="color: red">tags<\/span> and a <!-- comment -->/,
    );
    assert.match(doc.bodyText, /Entities: & © # A and an escaped \*star\*\./);
  });

  await t.test("a missing image at a relative address does not appear", async () => {
    const image = await app.waitFor(
      async () => {
        const state = await app.execute(
          "const img = document.querySelector('.markdown-body img'); return { complete: img.complete, naturalWidth: img.naturalWidth };",
        );
        return state.complete && state;
      },
      { message: "the relative image to finish loading" },
    );
    assert.equal(image.naturalWidth, 0);
  });

  await t.test("styles and token colours follow each theme; alignment does not", async () => {
    for (const theme of THEMES) {
      await chooseTheme(app, theme);
      const styles = {
        background: (await computedStyle(app, "body", "background-color"))["background-color"],
        link: (await computedStyle(app, ".markdown-body p a", "color")).color,
        code: (await computedStyle(app, "pre code.hljs", "color")).color,
        comment: await computedStyle(app, ".hljs-comment", "color", "font-style"),
        quoteBar: (await computedStyle(app, ".markdown-body blockquote", "border-left-color"))[
          "border-left-color"
        ],
        headerCell: (await computedStyle(app, ".markdown-body th", "background-color"))[
          "background-color"
        ],
      };
      assert.deepEqual(
        styles,
        {
          background: rgb(theme.bg),
          link: rgb(theme.accent),
          code: rgb(theme.text),
          comment: { color: rgb(theme.comment), "font-style": "italic" },
          quoteBar: rgb(theme.accent),
          headerCell: rgb(theme.surface),
        },
        `the ${theme.name} theme`,
      );
      for (const { css, ...colours } of TOKEN_COLOURS) {
        assert.equal((await computedStyle(app, css, "color")).color, rgb(colours[theme.name]), css);
      }
    }

    const alignments = [];
    for (let column = 1; column <= 4; column += 1) {
      const css = `.markdown-body tbody tr:first-child td:nth-child(${column})`;
      alignments.push((await computedStyle(app, css, "text-align"))["text-align"]);
    }
    assert.deepEqual(alignments, ["left", "center", "right", "left"]);
    const struck = await computedStyle(app, ".markdown-body del", "text-decoration-line");
    assert.equal(struck["text-decoration-line"], "line-through");
    const label = await computedStyle(app, "#footnote-label", "display", "font-size");
    assert.deepEqual(label, { display: "block", "font-size": "22.5px" }, "an ordinary h2");
  });

  await t.test("one click on an https link makes exactly one request to the opener", async () => {
    assert.deepEqual(openerLog(home), []);
    await app.click(await linkNamed(app, "titled link"));
    await waitFor(() => openerLog(home).length > 0, { message: "the opener to be asked" });
    await sleep(SETTLE_MS);
    assert.deepEqual(openerLog(home), ["https://example.com/titled"]);
    assert.equal(await app.execute("return location.href"), PAGE_ENTRY);
    assert.equal(await windowCount(app), 1, "no window of the page's own");
  });

  await t.test("javascript:, in-document and relative links make no request", async () => {
    const before = openerLog(home);
    for (const name of ["script link", "anchor link", "relative link"]) {
      await app.click(await linkNamed(app, name));
    }
    // The mail link is asked after the others, so once it has arrived any
    // request the others made would have arrived too.
    await app.click(await linkNamed(app, "someone@example.com"));
    await waitFor(() => openerLog(home).length > before.length, {
      message: "the mail link to reach the opener",
    });
    await sleep(SETTLE_MS);
    assert.deepEqual(openerLog(home), [...before, "mailto:someone@example.com"]);
    assert.equal(await app.execute("return window.__scriptLinkRan"), null);
    assert.equal(await app.execute("return location.href"), PAGE_ENTRY);
    assert.equal(await windowCount(app), 1);
  });

  await t.test("the welcome document in the three themes", async () => {
    await app.click(
      await app.waitFor(() => tabNamed(app, WELCOME), { message: "the welcome tab" }),
    );
    await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === WELCOME);
    const folder = path.join(tmpdir(), "quillview-render-screenshots");
    mkdirSync(folder, { recursive: true });
    for (const theme of THEMES) {
      await chooseTheme(app, theme);
      assert.equal(
        (await computedStyle(app, "body", "background-color"))["background-color"],
        rgb(theme.bg),
      );
      for (const [part, css] of SCREENSHOT_PARTS) {
        await scrollToShow(app, css);
        await app.screenshot(path.join(folder, `welcome-${theme.name}-${part}.png`));
      }
    }
    t.diagnostic(`screenshots in ${folder}`);
  });
});

async function tabNamed(app, label) {
  for (const tab of await app.$$(".tab")) {
    const [name] = await app.session.findElements("span", tab);
    if (name && (await app.text(name)) === label) return name;
  }
  return null;
}

// Where the screenshots look: the start, the tables, the code blocks.
const SCREENSHOT_PARTS = [
  ["top", ".markdown-body > h1"],
  ["tables", ".markdown-body > table"],
  ["code", ".markdown-body > pre"],
];

// Positions the content for a picture only; what is looked at is the result.
function scrollToShow(app, css) {
  return app.execute(
    `document.querySelector(arguments[0]).scrollIntoView({ block: "start", behavior: "instant" });`,
    css,
  );
}

// The element's own text, not as styled (the driver's text follows text-transform).
function textContent(app, element) {
  return app.session.property(element, "textContent");
}

// Installed before any hostile document is opened: every payload in the
// corpus calls alert or __canaryHit, or changes the title or the location.
const INSTALL_CANARY = `
  window.__canary = [];
  window.__canaryHit = (...args) => { window.__canary.push(String(args[0] ?? "hit")); };
  for (const name of ["alert", "confirm", "prompt", "print", "open"]) {
    window[name] = (...args) => window.__canaryHit(name + ":" + args.join(","));
  }
  window.__pageMarker = "still the same page";
  return { href: location.href, title: document.title };
`;

const PAGE_STATE = `
  return {
    canary: window.__canary,
    marker: window.__pageMarker,
    href: location.href,
    title: document.title,
    frames: window.frames.length,
    bodyShown: getComputedStyle(document.querySelector(".markdown-body")).display !== "none",
  };
`;

function hostileCorpus() {
  return HOSTILE_FOLDERS.flatMap((folder) =>
    readdirSync(folder)
      .filter((name) => name.endsWith(".md"))
      .map((name) => path.join(folder, name)),
  );
}

async function fileItemNamed(app, name) {
  return app.waitFor(
    async () => {
      for (const item of await app.$$(".file-item")) {
        if ((await textContent(app, item)).endsWith(name)) return item;
      }
      return false;
    },
    { message: `the folder entry ${name}` },
  );
}

// Clicks every link of the active document; answers how many it clicked and
// the addresses of those the driver could not click (hidden or covered).
async function clickEveryLink(app) {
  const unclickable = [];
  const links = await app.$$(".markdown-body a");
  for (const link of links) {
    try {
      await app.click(link);
    } catch (error) {
      if (!/not interactable|intercepted/.test(error.code ?? "")) throw error;
      unclickable.push(await app.attribute(link, "href"));
    }
  }
  return { clicked: links.length - unclickable.length, unclickable };
}

test("images of a closed document let go of their pictures at once", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const file = path.join(home.docs, "gambar.md");
  writeFileSync(
    file,
    "# Gambar\n\n![satu](https://example.com/satu.png)\n\n> ![dua](https://example.com/dua.png)\n",
  );

  const app = await startApp({ home });
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === WELCOME);
  await openDocumentThroughDialog(app, file);
  // The page keeps hold of the elements, as a late collection would.
  const shown = await app.execute(`
    window.__heldImages = [...document.querySelectorAll(".markdown-body img")];
    return window.__heldImages.map((image) => image.getAttribute("src"));`);
  assert.deepEqual(shown, ["https://example.com/satu.png", "https://example.com/dua.png"]);

  await app.click(".tab.active .tab-close");
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === WELCOME);
  const held = await app.execute(
    "return window.__heldImages.map((image) => [image.isConnected, image.hasAttribute('src')]);",
  );
  assert.deepEqual(held, [
    [false, false],
    [false, false],
  ]);
});

test("hostile documents run nothing, navigate nowhere and open only web and mail addresses", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  registerOpenerHandler(home);
  const folder = path.join(home.docs, "hostile");
  mkdirSync(folder);
  const corpus = hostileCorpus();
  for (const file of corpus) copyFileSync(file, path.join(folder, path.basename(file)));

  const app = await startApp({ home });
  await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === WELCOME);
  const start = await app.execute(INSTALL_CANARY);
  assert.equal(start.href, PAGE_ENTRY);
  await openFolderThroughDialog(app, folder);

  for (const file of corpus) {
    const name = path.basename(file);
    await t.test(name, async () => {
      await app.click(await fileItemNamed(app, name));
      await app.waitForText(ACTIVE_TAB_LABEL, (label) => label === name);
      await app.waitFor(() => app.$(".markdown-body > *"), { message: "the document shown" });

      const { clicked, unclickable } = await clickEveryLink(app);
      t.diagnostic(`${name}: ${clicked} links clicked, ${unclickable.length} not clickable`);
      assert.deepEqual(
        unclickable.filter((href) => href !== ""),
        [],
        "every link the driver could not click has an empty address",
      );
      await sleep(500);
      assert.deepEqual(await app.execute(PAGE_STATE), {
        canary: [],
        marker: "still the same page",
        href: start.href,
        title: start.title,
        frames: 0,
        bodyShown: true,
      });

      // Still answering: the find bar opens and closes.
      await app.keys(Key.Control, "f");
      await app.element(".search-bar .search-input");
      await app.keys(Key.Escape);
      await app.waitFor(async () => (await app.$(".search-bar")) === null, {
        message: "the find bar to close",
      });
    });
  }

  await sleep(SETTLE_MS);
  const opened = openerLog(home);
  t.diagnostic(`opened: ${opened.join(" ")}`);
  assert.ok(opened.length > 0, "the corpus's web links reached the opener");
  for (const address of opened) assert.match(address, /^(https?:\/\/|mailto:)/, address);
});
