#!/usr/bin/env node
// Seeded generator of README/CHANGELOG-like Markdown for timing the renderer on
// large inputs. The same seed and target size always give the same text, so
// timings taken on different days compare like with like.
//
//   node bench/generate-document.mjs --size 1MB --seed 1 > doc.md
//
// The text exercises every construct whose handling could span the document:
// reference links whose definitions sit far away (some before, most after
// their use), footnotes referenced several times and defined sections later,
// literal autolinks, nested and loose lists, tables and fenced code.

import { pathToFileURL } from "node:url";

// Where the documents' images are, on a host that never answers
// (bench/lib/image-server.mjs can stand in for it).
export const IMAGE_ORIGIN = "https://img.example.com";

// Small, fast and good enough for test data; Math.random cannot be seeded.
export function mulberry32(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const WORDS = (
  "the reader opens a document and shows it rendered with headings lists tables code " +
  "quotes links images footnotes while the sidebar lists files of the folder and the " +
  "contents of the active document find bar counts matches theme colour palette window " +
  "tab path release version change fix feature option build install test parser tree " +
  "node element render stream buffer cache index query value result error warning note " +
  "café naïve über straße déjà vu façade jalapeño smörgåsbord"
).split(" ");

const LANGUAGES = [
  "js",
  "python",
  "rust",
  "bash",
  "json",
  "html",
  "css",
  "plaintext",
  "zorblang",
];

const CODE_LINES = {
  js: [
    "const total = items.reduce((sum, item) => sum + item.price, 0);",
    "export function render(node) { return node.children.map(render); }",
    "if (value === undefined) throw new Error(`missing ${name}`);",
    "for (let i = 0; i < list.length; i += 1) console.log(list[i]);",
    "// keep the cache warm between renders",
  ],
  python: [
    "def parse(text: str) -> list[str]:",
    "    return [line.strip() for line in text.splitlines() if line]",
    "class Reader(object):",
    '    """Reads a document."""',
    "print(f'{count} matches in {elapsed:.2f}s')",
  ],
  rust: [
    "fn main() -> Result<(), Box<dyn std::error::Error>> {",
    '    let text = std::fs::read_to_string("README.md")?;',
    '    println!("{} bytes", text.len());',
    "impl Display for Token { fn fmt(&self, f: &mut Formatter) -> fmt::Result { Ok(()) } }",
    "}",
  ],
  bash: [
    "npm ci && npm run build",
    'for f in *.md; do wc -c "$f"; done',
    'export PATH="$HOME/.local/bin:$PATH"',
    "grep -rn TODO src/ | sort | uniq -c",
    "# install the dependencies first",
  ],
  json: [
    '{ "name": "reader", "version": "1.2.3" }',
    '  "files": ["a.md", "b.md"],',
    '  "count": 42,',
    '  "ok": true',
    "}",
  ],
  html: [
    '<div class="note"><p>Hello <b>world</b></p></div>',
    "<script>document.title = 'x';</script>",
    "<style>.note { color: red; }</style>",
    '<a href="https://example.com">link</a>',
    "<!-- comment -->",
  ],
  css: [
    ".markdown-body h1 { font-size: 2em; }",
    "body { margin: 0; padding: 0 1rem; }",
    "@media (max-width: 600px) { .sidebar { display: none; } }",
    ":root { --accent: #4078c0; }",
    "a:hover { text-decoration: underline; }",
  ],
  plaintext: [
    "plain text line",
    "another line of output",
    "  indented output",
    "done.",
    "---",
  ],
  zorblang: [
    "zorb x := 12 ~> y",
    "unzorb y",
    "|| nothing to see ||",
    "zorb!",
    "end",
  ],
};

export function parseSize(text) {
  const match = /^(\d+(?:\.\d+)?)\s*(B|KB|MB|GB)?$/i.exec(String(text).trim());
  if (!match) throw new Error(`not a size: ${text}`);
  const unit = (match[2] ?? "B").toUpperCase();
  const factor = { B: 1, KB: 1000, MB: 1000 * 1000, GB: 1000 * 1000 * 1000 }[
    unit
  ];
  return Math.round(Number(match[1]) * factor);
}

export class Writer {
  constructor(seed, vocabulary = WORDS) {
    this.random = mulberry32(seed);
    this.vocabulary = vocabulary;
    this.referenceCount = 0;
    this.pendingReferences = [];
    this.footnoteCount = 0;
    this.openFootnotes = [];
    this.pendingFootnotes = [];
  }

  int(min, max) {
    return min + Math.floor(this.random() * (max - min + 1));
  }

  chance(p) {
    return this.random() < p;
  }

  pick(list) {
    return list[Math.floor(this.random() * list.length)];
  }

  words(min, max) {
    const out = [];
    for (let i = this.int(min, max); i > 0; i -= 1) out.push(this.pick(this.vocabulary));
    return out.join(" ");
  }

  sentence() {
    const parts = [];
    for (let i = this.int(4, 9); i > 0; i -= 1) parts.push(this.inline());
    const text = parts.join(" ");
    return (
      text.charAt(0).toUpperCase() +
      text.slice(1) +
      this.pick([".", ".", ".", "!", "?"])
    );
  }

  inline() {
    const roll = this.random();
    if (roll < 0.55) return this.words(1, 4);
    if (roll < 0.62) return `*${this.words(1, 3)}*`;
    if (roll < 0.67) return `**${this.words(1, 3)}**`;
    if (roll < 0.69) return `_${this.words(1, 2)}_`;
    if (roll < 0.75)
      return `\`${this.pick(["npm ci", "render()", "a < b", "x && y", "--size"])}\``;
    if (roll < 0.79)
      return `[${this.words(1, 3)}](https://example.com/${this.words(1, 1)}?q=${this.int(1, 99)})`;
    if (roll < 0.83) return this.referenceLink();
    if (roll < 0.85) return `<https://example.org/${this.pick(WORDS)}>`;
    if (roll < 0.87)
      return `www.example${this.int(1, 9)}.com/${this.pick(WORDS)}`;
    if (roll < 0.885)
      return `https://docs.example.net/${this.pick(WORDS)}/${this.int(1, 50)}`;
    if (roll < 0.895) return `contact${this.int(1, 9)}@example.com`;
    if (roll < 0.91) return `~~${this.words(1, 2)}~~`;
    if (roll < 0.93)
      return `![${this.words(1, 2)}](${IMAGE_ORIGIN}/${this.int(1, 500)}.png "${this.words(1, 2)}")`;
    if (roll < 0.97) return this.footnoteReference();
    return `${this.words(1, 2)} &amp; ${this.words(1, 1)}`;
  }

  // Most definitions are written a few sections after their first use; a few
  // labels are reused later, so uses both precede and follow definitions.
  referenceLink() {
    if (this.referenceCount > 0 && this.chance(0.3)) {
      const label = `ref-${this.int(1, this.referenceCount)}`;
      return this.chance(0.5)
        ? `[${this.words(1, 2)}][${label}]`
        : `[${label.toUpperCase()}]`;
    }
    this.referenceCount += 1;
    const label = `ref-${this.referenceCount}`;
    this.pendingReferences.push(label);
    return this.chance(0.5)
      ? `[${this.words(1, 2)}][${label}]`
      : `[${label}][]`;
  }

  // Footnotes are referenced several times across sections and defined later.
  footnoteReference() {
    if (this.openFootnotes.length > 0 && this.chance(0.5)) {
      return `[^${this.pick(this.openFootnotes)}]`;
    }
    this.footnoteCount += 1;
    const label = this.chance(0.5)
      ? `note${this.footnoteCount}`
      : `${this.footnoteCount}`;
    this.openFootnotes.push(label);
    return `[^${label}]`;
  }

  paragraph() {
    const sentences = [];
    for (let i = this.int(2, 6); i > 0; i -= 1) sentences.push(this.sentence());
    return this.wrap(sentences.join(" "));
  }

  // Hard-wrapped like most hand-written READMEs: many soft line breaks.
  wrap(text, prefix = "") {
    const lines = [];
    let line = "";
    for (const word of text.split(" ")) {
      if (line && line.length + word.length > 76) {
        lines.push(prefix + line);
        line = word;
      } else {
        line = line ? `${line} ${word}` : word;
      }
    }
    if (line) lines.push(prefix + line);
    return lines.join("\n");
  }

  heading(level) {
    const text = this.words(2, 6);
    if (level <= 2 && this.chance(0.15)) {
      return `${text}\n${(level === 1 ? "=" : "-").repeat(this.int(3, text.length))}`;
    }
    return `${"#".repeat(level)} ${text.charAt(0).toUpperCase()}${text.slice(1)}`;
  }

  list(depth = 0) {
    const ordered = this.chance(0.35);
    const task = !ordered && depth === 0 && this.chance(0.25);
    const loose = this.chance(0.2);
    const start = ordered && this.chance(0.2) ? this.int(2, 9) : 1;
    const marker = this.pick(["-", "*", "+"]);
    const indent = "  ".repeat(depth);
    const items = [];
    for (let i = 0; i < this.int(2, 7); i += 1) {
      const bullet = ordered ? `${start + i}.` : marker;
      const box = task ? (this.chance(0.4) ? "[x] " : "[ ] ") : "";
      const pad = " ".repeat(bullet.length + 1);
      let item = `${indent}${bullet} ${box}${this.sentence()}`;
      if (this.chance(0.15)) item += `\n${indent}${pad}${this.sentence()}`;
      if (depth < 2 && this.chance(0.2)) {
        item +=
          "\n" + this.list(depth + 1).replace(/^/gm, " ".repeat(pad.length));
      }
      items.push(item);
    }
    return items.join(loose ? "\n\n" : "\n");
  }

  blockQuote() {
    const inner = [this.paragraph()];
    if (this.chance(0.3)) inner.push(this.list());
    return inner
      .join("\n\n")
      .split("\n")
      .map((line) => (line ? `> ${line}` : ">"))
      .join("\n");
  }

  table() {
    const columns = this.int(2, 5);
    const aligns = [];
    for (let c = 0; c < columns; c += 1)
      aligns.push(this.pick(["---", ":--", ":-:", "--:"]));
    const row = (cells) => `| ${cells.join(" | ")} |`;
    const lines = [row(aligns.map(() => this.words(1, 2))), row(aligns)];
    for (let r = this.int(1, 12); r > 0; r -= 1) {
      lines.push(
        row(
          aligns.map(() =>
            this.chance(0.2) ? `\`${this.pick(WORDS)}\`` : this.words(1, 3),
          ),
        ),
      );
    }
    return lines.join("\n");
  }

  codeBlock() {
    const language = this.pick(LANGUAGES);
    const pool = CODE_LINES[language];
    const lines = [];
    for (let i = this.int(3, 18); i > 0; i -= 1) lines.push(this.pick(pool));
    const fence = this.chance(0.85) ? "```" : "~~~";
    const info = this.chance(0.08) ? "" : language;
    return `${fence}${info}\n${lines.join("\n")}\n${fence}`;
  }

  referenceDefinitions(all) {
    const labels = all
      ? this.pendingReferences
      : this.pendingReferences.splice(0, this.int(2, 8));
    if (all) this.pendingReferences = [];
    return labels
      .map(
        (label) =>
          `[${label}]: https://example.com/docs/${label} "${this.words(1, 3)}"`,
      )
      .join("\n");
  }

  // A footnote is defined once its references have had a chance to recur in
  // later sections.
  footnoteDefinitions(all) {
    const ready = all
      ? this.openFootnotes.length
      : Math.max(0, this.openFootnotes.length - 3);
    const labels = this.openFootnotes.splice(0, ready);
    return labels
      .map((label) => {
        let text = `[^${label}]: ${this.wrap(this.sentence(), "").replace(/\n/g, "\n    ")}`;
        if (this.chance(0.2)) text += `\n\n    ${this.sentence()}`;
        return text;
      })
      .join("\n\n");
  }

  block() {
    const roll = this.random();
    if (roll < 0.45) return this.paragraph();
    if (roll < 0.62) return this.list();
    if (roll < 0.72) return this.codeBlock();
    if (roll < 0.8) return this.table();
    if (roll < 0.87) return this.blockQuote();
    if (roll < 0.9) return "---";
    if (roll < 0.94)
      return `<details>\n<summary>${this.words(1, 3)}</summary>\n\n${this.words(3, 8)}\n</details>`;
    return this.paragraph();
  }

  section(index) {
    const blocks = [this.heading(index % 17 === 0 ? 1 : this.int(2, 4))];
    for (let i = this.int(3, 9); i > 0; i -= 1) blocks.push(this.block());
    if (this.chance(0.5)) blocks.push(this.referenceDefinitions(false));
    if (this.chance(0.4)) blocks.push(this.footnoteDefinitions(false));
    return blocks.filter(Boolean).join("\n\n");
  }
}

export function generateDocument({ size, seed = 1 }) {
  const writer = new Writer(seed);
  const sections = [];
  let length = 0;
  // The definitions still owed go at the end; count them so the text lands
  // near the requested size instead of overshooting by their length.
  const owed = () =>
    writer.pendingReferences.length * 60 + writer.openFootnotes.length * 160;
  for (let index = 0; length + owed() < size; index += 1) {
    const section = writer.section(index);
    sections.push(section);
    length += Buffer.byteLength(section) + 2;
  }
  const tail = [
    writer.referenceDefinitions(true),
    writer.footnoteDefinitions(true),
  ].filter(Boolean);
  return `${[...sections, ...tail].join("\n\n")}\n`;
}

function parseArguments(argv) {
  const options = { size: 1000 * 1000, seed: 1 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--size") options.size = parseSize(argv[++i]);
    else if (argv[i] === "--seed") options.seed = Number(argv[++i]);
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  process.stdout.write(generateDocument(parseArguments(process.argv.slice(2))));
}
