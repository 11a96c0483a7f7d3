#!/usr/bin/env node
// Seeded large documents of one shape each: a title heading, one block of
// the shape and a closing heading, the block grown to the requested size.
// These are the documents that a cut at top-level block boundaries cannot
// split: one table, one list, one quote, one paragraph, one line...
//
//   node bench/generate-shapes.mjs --shape table --size 2MB --seed 1 > doc.md
//   node bench/generate-shapes.mjs --check
//
// Besides the Markdown, each shape writes the HTML that the reader ends up
// showing for it, to be the floor of the benchmark: the page's own pipeline
// in Node is far too slow on exactly these shapes (minutes for a few
// megabytes of one quote). `--check` renders a small document of every
// shape through the page's pipeline and compares, so that the written HTML
// follows the page's markup.

import { pathToFileURL } from "node:url";
import { Writer, generateDocument, parseSize } from "./generate-document.mjs";

// Plain words only: none starts a line with block syntax.
const WORDS = (
  "the reader opens a document and shows it rendered with headings lists tables code " +
  "quotes links footnotes while the sidebar lists files of the folder release version " +
  "change fix feature option build install test parser tree node element render stream " +
  "buffer cache index query value result error warning note café naïve über straße déjà"
).split(" ");

const LINK = 'target="_blank" rel="noopener noreferrer"';
// Addresses keep to ASCII words, which the page writes as they are.
const PATH_WORDS = WORDS.filter((word) => /^[a-z]+$/.test(word));

// As the page writes text: only what has to be escaped, in hexadecimal.
const escapeHtml = (text) => text.replace(/&/g, "&#x26;").replace(/</g, "&#x3C;");

// Words, emphasis, strong emphasis, code and links: constructs whose HTML
// is plain to write, so the floor is the reader's markup.
class Text extends Writer {
  constructor(seed) {
    super(seed, WORDS);
  }

  // One inline element as [markdown, html].
  inlinePair() {
    const roll = this.random();
    const words = this.words(1, 3);
    if (roll < 0.7) return [words, words];
    if (roll < 0.8) return [`*${words}*`, `<em>${words}</em>`];
    if (roll < 0.86) return [`**${words}**`, `<strong>${words}</strong>`];
    if (roll < 0.93) {
      const word = this.pick(WORDS);
      return [`\`${word}\``, `<code>${word}</code>`];
    }
    const target = `https://example.com/${this.pick(PATH_WORDS)}/${this.int(1, 99)}`;
    return [`[${words}](${target})`, `<a href="${target}" ${LINK}>${words}</a>`];
  }

  // A sentence as [markdown, html]; its words never start a line with
  // block syntax, so it can be wrapped anywhere.
  sentencePair(min = 4, max = 12) {
    const parts = [];
    for (let i = this.int(min, max); i > 0; i -= 1) parts.push(this.inlinePair());
    const capital = (text) => text.charAt(0).toUpperCase() + text.slice(1);
    const end = this.pick([".", ".", ".", "!", "?"]);
    const join = (index) => parts.map((part) => part[index]).join(" ");
    const [markdown, html] = [join(0), join(1)];
    // A sentence that starts with markup keeps its first letter as it is.
    return /^[a-zà-ÿ]/.test(markdown)
      ? [capital(markdown) + end, capital(html) + end]
      : [markdown + end, html + end];
  }

  title() {
    const text = this.words(3, 6);
    return text.charAt(0).toUpperCase() + text.slice(1);
  }
}

// Hard-wraps the [markdown, html] pieces at `width` columns: the break
// falls between pieces, the same line ends in both.
function wrap(pieces, width, prefix = "") {
  const lines = [];
  let markdown = "";
  let html = "";
  for (const [pieceMarkdown, pieceHtml] of pieces) {
    if (markdown && prefix.length + markdown.length + 1 + pieceMarkdown.length > width) {
      lines.push([prefix + markdown, html]);
      markdown = pieceMarkdown;
      html = pieceHtml;
    } else {
      markdown = markdown ? `${markdown} ${pieceMarkdown}` : pieceMarkdown;
      html = html ? `${html} ${pieceHtml}` : pieceHtml;
    }
  }
  if (markdown) lines.push([prefix + markdown, html]);
  return lines;
}

// One hard-wrapped paragraph of the [markdown, html] pieces.
function paragraphOf(pieces, prefix = "") {
  const lines = wrap(pieces, 80, prefix);
  return {
    markdown: lines.map((line) => line[0]).join("\n"),
    html: `<p>${lines.map((line) => line[1]).join("\n")}</p>`,
  };
}

// Adds units from `next` until `budget` bytes of Markdown are written.
function fill(budget, next) {
  const units = [];
  let bytes = 0;
  while (bytes < budget || units.length === 0) {
    const unit = next(units.length);
    units.push(unit);
    bytes += Buffer.byteLength(unit.markdown) + 1;
  }
  return units;
}

const joinUnits = (units, key, separator = "\n") => units.map((unit) => unit[key]).join(separator);

// Each shape: (text, budget) → { markdown, html, count, endText? }, the
// HTML as top-level elements, count their number; endText is what shows
// last when it is not the closing heading.
const SHAPES = {
  table(text, budget) {
    const aligns = [];
    for (let c = text.int(3, 6); c > 0; c -= 1)
      aligns.push(text.pick([null, "left", "center", "right"]));
    const delimiter = { null: "---", left: ":--", center: ":-:", right: "--:" };
    const cellHtml = (tag, align, html) =>
      `<${tag}${align ? ` style="text-align: ${align};"` : ""}>${html}</${tag}>`;
    const row = (tag) => {
      const cells = aligns.map(() => {
        if (text.random() < 0.3) return text.inlinePair();
        const words = text.words(1, 3);
        return [words, words];
      });
      return {
        markdown: `| ${cells.map((cell) => cell[0]).join(" | ")} |`,
        html: `<tr>${cells.map((cell, c) => cellHtml(tag, aligns[c], cell[1])).join("")}</tr>`,
      };
    };
    const header = row("th");
    const rows = fill(budget, () => row("td"));
    return {
      markdown: [
        header.markdown,
        `| ${aligns.map((a) => delimiter[a]).join(" | ")} |`,
        joinUnits(rows, "markdown"),
      ].join("\n"),
      html: `<table><thead>${header.html}</thead><tbody>${joinUnits(rows, "html", "")}</tbody></table>`,
      count: 1,
    };
  },

  list(text, budget) {
    const items = fill(budget, () => {
      const [markdown, html] = text.sentencePair();
      return { markdown: `- ${markdown}`, html: `<li>${html}</li>` };
    });
    return {
      markdown: joinUnits(items, "markdown"),
      html: `<ul>\n${joinUnits(items, "html")}\n</ul>`,
      count: 1,
    };
  },

  tasks(text, budget) {
    const items = fill(budget, () => {
      const [markdown, html] = text.sentencePair();
      const done = text.random() < 0.4;
      return {
        markdown: `- [${done ? "x" : " "}] ${markdown}`,
        html: `<li class="task-list-item"><input type="checkbox"${done ? " checked" : ""} disabled> ${html}</li>`,
      };
    });
    return {
      markdown: joinUnits(items, "markdown"),
      html: `<ul class="contains-task-list">\n${joinUnits(items, "html")}\n</ul>`,
      count: 1,
    };
  },

  // Items up to four levels deep, the depth wandering by one level at a time.
  nested(text, budget) {
    let depth = 0;
    const items = fill(budget, (index) => {
      if (index > 0) depth = Math.max(0, Math.min(3, depth + text.pick([-1, 0, 0, 1, 1])));
      const [markdown, html] = text.sentencePair(3, 8);
      return { depth, markdown: `${"  ".repeat(depth)}- ${markdown}`, html };
    });
    // An item's sublist sits inside it, after its text.
    const render = (start, level) => {
      const out = [];
      let i = start;
      while (i < items.length && items[i].depth >= level) {
        let html = `<li>${items[i].html}`;
        i += 1;
        if (i < items.length && items[i].depth > level) {
          const inner = render(i, level + 1);
          html += `\n${inner.html}\n`;
          i = inner.next;
        }
        out.push(`${html}</li>`);
      }
      return { html: `<ul>\n${out.join("\n")}\n</ul>`, next: i };
    };
    return { markdown: joinUnits(items, "markdown"), html: render(0, 0).html, count: 1 };
  },

  quote(text, budget) {
    return quoteOf(text, budget, () => 1);
  },

  // Paragraphs one to three quotes deep, the depth wandering by one.
  "nested-quotes"(text, budget) {
    let depth = 1;
    return quoteOf(text, budget, (index) =>
      index === 0 ? depth : (depth = Math.max(1, Math.min(3, depth + text.pick([-1, 0, 1])))),
    );
  },

  paragraph(text, budget) {
    return { ...paragraphOf(sentences(text, budget)), count: 1 };
  },

  line(text, budget) {
    const pieces = sentences(text, budget);
    return {
      markdown: pieces.map((piece) => piece[0]).join(" "),
      html: `<p>${pieces.map((piece) => piece[1]).join(" ")}</p>`,
      count: 1,
    };
  },

  // A listing without a language: machine-written text, no highlighting.
  code(text, budget) {
    const lines = fill(budget, (index) => {
      const line = `${String(index).padStart(6, "0")} ${text.pick(["INFO", "WARN", "DEBUG"])} ${text.words(3, 10)} <${text.pick(WORDS)}> a && b`;
      return { markdown: line, html: escapeHtml(line) };
    });
    return {
      markdown: `\`\`\`text\n${joinUnits(lines, "markdown")}\n\`\`\``,
      html: `<pre><code class="hljs language-text">${joinUnits(lines, "html")}\n</code></pre>`,
      count: 1,
    };
  },

  // Short paragraphs, each with a few note references, and every note
  // defined after them; the notes show as the footnote section at the end.
  footnotes(text, budget) {
    const paragraphs = [];
    const notes = [];
    let bytes = 0;
    while (bytes < budget || notes.length === 0) {
      const pieces = [];
      for (let i = text.int(1, 3); i > 0; i -= 1) {
        const [markdown, html] = text.sentencePair(3, 8);
        const number = notes.length + 1;
        const label = `fn-${number}`;
        pieces.push([
          `${markdown}[^${label}]`,
          `${html}<sup><a href="#user-content-fn-${label}" ${LINK}>${number}</a></sup>`,
        ]);
        const note = text.sentencePair(4, 14);
        notes.push({
          markdown: `[^${label}]: ${note[0]}`,
          html: `<li id="user-content-fn-${label}">\n<p>${note[1]} <a href="#user-content-fnref-${label}" ${LINK}>↩</a></p>\n</li>`,
          text: `\n${stripTags(note[1])} ↩\n`,
        });
        bytes += Buffer.byteLength(notes.at(-1).markdown) + 2;
      }
      paragraphs.push(paragraphOf(pieces));
      bytes += Buffer.byteLength(paragraphs.at(-1).markdown) + 2;
    }
    return {
      markdown: `${joinUnits(paragraphs, "markdown", "\n\n")}\n\n${joinUnits(notes, "markdown", "\n\n")}`,
      html: joinUnits(paragraphs, "html"),
      count: paragraphs.length,
      footnoteHtml:
        '<section data-footnotes="true" class="footnotes"><h2 class="sr-only" id="footnote-label">Footnotes</h2>\n' +
        `<ol>\n${joinUnits(notes, "html")}\n</ol>\n</section>`,
      endText: notes.at(-1).text,
    };
  },

  // A few paragraphs of reference links, then a definition for each.
  definitions(text, budget) {
    const paragraphs = [];
    const definitions = [];
    let bytes = 0;
    while (bytes < budget || definitions.length === 0) {
      const pieces = [];
      for (let i = text.int(2, 5); i > 0; i -= 1) {
        const words = text.words(1, 3);
        const label = `link-${definitions.length + 1}`;
        const target = `https://example.com/docs/${label}/${text.pick(PATH_WORDS)}`;
        pieces.push(text.sentencePair(2, 5), [
          `[${words}][${label}]`,
          `<a href="${target}" ${LINK}>${words}</a>`,
        ]);
        definitions.push({ markdown: `[${label}]: ${target} "${text.words(2, 8)}"` });
        bytes += Buffer.byteLength(definitions.at(-1).markdown) + 1;
      }
      paragraphs.push(paragraphOf(pieces));
      bytes += Buffer.byteLength(paragraphs.at(-1).markdown) + 2;
    }
    return {
      markdown: `${joinUnits(paragraphs, "markdown", "\n\n")}\n\n${joinUnits(definitions, "markdown")}`,
      html: joinUnits(paragraphs, "html"),
      count: paragraphs.length,
    };
  },
};

function sentences(text, budget) {
  const pieces = [];
  for (let bytes = 0; bytes < budget; bytes += Buffer.byteLength(pieces.at(-1)[0]) + 1) {
    pieces.push(text.sentencePair());
  }
  return pieces;
}

const stripTags = (html) =>
  html
    .replace(/<[^>]*>/g, "")
    .replace(/&lt;/g, "<")
    .replace(/&gt;/g, ">")
    .replace(/&amp;/g, "&");

// Paragraphs in quotes, `depthOf(index)` deep each. Between two paragraphs
// the blank line is quoted as deep as the shallower of them, so a quote
// goes on, or closes and a new one opens.
function quoteOf(text, budget, depthOf) {
  const paragraphs = fill(budget, (index) => {
    const depth = depthOf(index);
    return { depth, ...paragraphOf(sentences(text, text.int(150, 500)), "> ".repeat(depth)) };
  });
  const markdown = [];
  const html = [];
  let open = 0;
  for (const [index, paragraph] of paragraphs.entries()) {
    if (index > 0) {
      markdown.push(">" + " >".repeat(Math.min(open, paragraph.depth) - 1));
    }
    for (; open > paragraph.depth; open -= 1) html.push("</blockquote>");
    for (; open < paragraph.depth; open += 1) html.push("<blockquote>");
    markdown.push(paragraph.markdown);
    html.push(paragraph.html);
  }
  for (; open > 0; open -= 1) html.push("</blockquote>");
  return { markdown: markdown.join("\n"), html: html.join("\n"), count: 1 };
}

export const SHAPE_NAMES = [...Object.keys(SHAPES), "mix-containers", "mix-text"];

// The mixes: a usual document (many small blocks, with footnotes and
// definitions of its own) followed by blocks of several shapes, each under
// a heading of its own so that no two blocks run together.
const MIXES = {
  "mix-containers": [
    ["usual", 0.4],
    ["table", 0.2],
    ["list", 0.2],
    ["quote", 0.2],
  ],
  "mix-text": [
    ["usual", 0.4],
    ["paragraph", 0.15],
    ["nested-quotes", 0.15],
    ["code", 0.15],
    ["definitions", 0.15],
  ],
};

/**
 * A document of `shape` of about `size` bytes: { name, markdown, html,
 * shape: { count, firstText, endText } }, the shape as the reader's view
 * shows it (top-level elements, the first one's text, the text that shows
 * last). `renderUsual(text)` renders the usual part of a mix with the
 * page's pipeline (bench/lib/page-render.mjs); only mixes need it.
 */
export function generateShape({ shape, size, seed = 1, renderUsual }) {
  const text = new Text(seed);
  const title = text.title();
  const closing = `Closing ${text.title().toLowerCase()}`;
  const blocks = [];
  let footnoteHtml = "";
  let endText;
  if (SHAPES[shape]) {
    blocks.push(SHAPES[shape](text, size));
    footnoteHtml = blocks[0].footnoteHtml ?? "";
    endText = blocks[0].endText;
  } else if (MIXES[shape]) {
    if (!renderUsual) throw new Error(`${shape} needs the page's renderer for its usual part`);
    for (const [part, share] of MIXES[shape]) {
      if (part === "usual") {
        const markdown = generateDocument({ size: size * share, seed }).trimEnd();
        const rendered = renderUsual(markdown);
        footnoteHtml = rendered.footnoteHtml;
        // The usual part's footnotes end the whole document.
        const count = rendered.shape.count - (footnoteHtml ? 1 : 0);
        blocks.push({ markdown, html: rendered.bodyHtml, count });
        endText = footnoteHtml ? rendered.shape.endText : undefined;
      } else {
        const heading = `Part ${blocks.length}: ${text.words(2, 4)}`;
        blocks.push({ markdown: `## ${heading}`, html: `<h2>${heading}</h2>`, count: 1 });
        blocks.push(SHAPES[part](text, size * share));
      }
    }
  } else {
    throw new Error(`unknown shape: ${shape} (one of ${SHAPE_NAMES.join(", ")})`);
  }
  const markdown = [`# ${title}`, ...blocks.map((block) => block.markdown), `# ${closing}`].join(
    "\n\n",
  );
  const html = [
    `<h1>${title}</h1>`,
    ...blocks.map((block) => block.html),
    `<h1>${closing}</h1>`,
    footnoteHtml,
  ]
    .filter(Boolean)
    .join("\n");
  const count = 2 + blocks.reduce((sum, block) => sum + block.count, 0) + (footnoteHtml ? 1 : 0);
  return {
    name: `${shape}-${size}`,
    markdown: `${markdown}\n`,
    html,
    shape: { count, firstText: title, endText: endText ?? closing },
  };
}

// Renders a small document of every shape through the page's pipeline and
// compares it with the written HTML, with the line ends between elements
// left out (the view puts its pieces' elements apart differently).
async function check() {
  const { startPageRenderer } = await import("./lib/page-render.mjs");
  const renderer = await startPageRenderer();
  const flat = (html) => html.replace(/>\n+</g, "><").trim();
  let failures = 0;
  try {
    for (const shape of SHAPE_NAMES) {
      const size = shape.startsWith("mix") ? 300_000 : 80_000;
      const document = generateShape({ shape, size, seed: 7, renderUsual: renderer.render });
      const page = renderer.render(document.markdown);
      const same =
        flat(page.html) === flat(document.html) &&
        ["count", "firstText", "endText"].every((key) => page.shape[key] === document.shape[key]);
      if (!same) {
        failures += 1;
        const [a, b] = [flat(page.html), flat(document.html)];
        let at = 0;
        while (at < a.length && a[at] === b[at]) at += 1;
        at = Math.max(at, 80);
        console.error(
          `${shape}: differs from the page's rendering at ${at}:\n  page:    ${JSON.stringify(a.slice(at - 80, at + 120))}\n` +
            `  written: ${JSON.stringify(b.slice(at - 80, at + 120))}\n  page shape ${JSON.stringify(page.shape)}\n` +
            `  written shape ${JSON.stringify(document.shape)}`,
        );
      } else {
        console.error(`${shape}: same as the page's rendering`);
      }
    }
  } finally {
    await renderer.close();
  }
  return failures === 0;
}

function parseArguments(argv) {
  const options = { shape: "table", size: 1000 * 1000, seed: 1, check: false };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--shape") options.shape = argv[++i];
    else if (argv[i] === "--size") options.size = parseSize(argv[++i]);
    else if (argv[i] === "--seed") options.seed = Number(argv[++i]);
    else if (argv[i] === "--check") options.check = true;
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const options = parseArguments(process.argv.slice(2));
  if (options.check) {
    process.exit((await check()) ? 0 : 1);
  } else {
    let renderUsual;
    if (options.shape.startsWith("mix")) {
      const { startPageRenderer } = await import("./lib/page-render.mjs");
      const renderer = await startPageRenderer();
      renderUsual = renderer.render;
      process.stdout.write(generateShape({ ...options, renderUsual }).markdown);
      await renderer.close();
    } else {
      process.stdout.write(generateShape(options).markdown);
    }
  }
}
