#!/usr/bin/env node
// How the page's parser (micromark with GFM, through `fromMarkdown`, exactly
// as installed in page/node_modules with its patches) grows with the size of
// one block. Each shape is a generated document that is one big block of one
// kind; the size doubles from step to step and the ratio of each time to the
// one before says whether the cost grows with the text (about 2) or faster.
//
//   node bench/parser-growth.mjs [--shape quote,paragraph] [--from 64KB]
//        [--steps 4] [--seed 1] [--profile out.cpuprofile] [--page DIR]
//
// Without --shape every shape runs. --profile writes one CPU profile of the
// largest size of the first shape (open it in a browser's developer tools),
// to see where the time goes. --page times the parser installed in another
// copy of the page folder (to compare with and without a patch in one
// sitting). Figures are CPU time of this process, best of --runs (default 1).

import fs from "node:fs";
import { Session } from "node:inspector/promises";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { mulberry32 } from "./generate-document.mjs";

const pageOption = process.argv.indexOf("--page");
const pageRoot =
  pageOption === -1
    ? path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "page")
    : path.resolve(process.argv[pageOption + 1]);
const requireFromPage = createRequire(path.join(pageRoot, "package.json"));
const load = (name) =>
  import(pathToFileURL(requireFromPage.resolve(name)).href);

const { gfm } = await load("micromark-extension-gfm");
const { fromMarkdown } = await load("mdast-util-from-markdown");
const { gfmFromMarkdown } = await load("mdast-util-gfm");

const WORDS = (
  "the reader opens a document and shows it rendered with headings lists " +
  "tables code quotes links footnotes while the sidebar lists files café " +
  "naïve über straße release version change fix feature option build"
).split(" ");

// A line of about `width` characters of words, some of them emphasised or
// code, so that inline parsing has something to do.
function line(random, width) {
  const parts = [];
  let length = 0;
  while (length < width) {
    let word = WORDS[Math.floor(random() * WORDS.length)];
    const roll = random();
    if (roll < 0.04) word = `*${word}*`;
    else if (roll < 0.06) word = `**${word}**`;
    else if (roll < 0.07) word = `\`${word}\``;
    parts.push(word);
    length += word.length + 1;
  }
  return parts.join(" ");
}

// Each shape writes lines until the text reaches `size` characters.
function fill(size, next) {
  const lines = [];
  let length = 0;
  for (let index = 0; length < size; index += 1) {
    const text = next(index);
    lines.push(text);
    length += text.length + 1;
  }
  return lines.join("\n") + "\n";
}

export const SHAPES = {
  // The usual shape, for comparison: many short paragraphs.
  paragraphs: (size, random) =>
    fill(size, (index) => (index % 5 === 4 ? "" : line(random, 78))),
  paragraph: (size, random) => fill(size, () => line(random, 78)),
  line: (size, random) => line(random, size),
  quote: (size, random) => fill(size, () => `> ${line(random, 76)}`),
  "nested-quote": (size, random) =>
    fill(size, (index) => `${"> ".repeat(1 + (index % 3))}${line(random, 70)}`),
  list: (size, random) => fill(size, () => `- ${line(random, 60)}`),
  "task-list": (size, random) =>
    fill(size, (index) => `- [${index % 2 ? "x" : " "}] ${line(random, 56)}`),
  "loose-list": (size, random) =>
    fill(size, (index) =>
      index % 2 ? "" : `${index / 2 + 1}. ${line(random, 60)}`,
    ),
  "nested-list": (size, random) =>
    fill(size, (index) => `${"  ".repeat(index % 4)}- ${line(random, 56)}`),
  table: (size, random) =>
    "| name | kind | note |\n| :--- | :---: | ---: |\n" +
    fill(
      size,
      (index) => `| ${index} | ${line(random, 12)} | ${line(random, 30)} |`,
    ),
  code: (size, random) =>
    "```js\n" + fill(size, () => `const x = ${line(random, 60)};`) + "```\n",
  attention: (size, random) =>
    fill(size, (index) =>
      index % 2
        ? `*a **b* c** _d_ ${line(random, 40)} *e _f* g_`
        : `__${line(random, 30)}__ ~~${line(random, 20)}~~ **`,
    ),
  strikethrough: (size, random) =>
    fill(size, () => `~~${line(random, 20)}~~ ${line(random, 50)}`),
  footnotes: (size, random) => {
    const count = Math.max(1, Math.floor(size / 120));
    const uses = fill(size / 2, (index) =>
      index % 3 === 2 ? "" : `${line(random, 50)}[^n${index % count}]`,
    );
    const notes = fill(
      size / 2,
      (index) => `[^n${index}]: ${line(random, 40)}`,
    );
    return `${uses}\n${notes}`;
  },
  definitions: (size, random) => {
    const count = Math.max(1, Math.floor(size / 120));
    const uses = fill(size / 2, (index) =>
      index % 3 === 2 ? "" : `${line(random, 50)} [r${index % count}]`,
    );
    const defs = fill(
      size / 2,
      (index) => `[r${index}]: https://example.com/${index} "t ${index}"`,
    );
    return `${uses}\n${defs}`;
  },
};

function parseSize(text) {
  const match = /^(\d+(?:\.\d+)?)\s*(KB|MB|B)?$/i.exec(text);
  if (!match) throw new Error(`not a size: ${text}`);
  const unit = { B: 1, KB: 1024, MB: 1024 * 1024 }[
    (match[2] ?? "B").toUpperCase()
  ];
  return Math.round(Number(match[1]) * unit);
}

function parseOnce(text) {
  const start = process.cpuUsage();
  fromMarkdown(text, {
    extensions: [gfm()],
    mdastExtensions: [gfmFromMarkdown()],
  });
  const used = process.cpuUsage(start);
  return (used.user + used.system) / 1000;
}

async function main() {
  const { values } = parseArgs({
    options: {
      shape: { type: "string" },
      from: { type: "string", default: "32KB" },
      steps: { type: "string", default: "4" },
      seed: { type: "string", default: "1" },
      runs: { type: "string", default: "1" },
      profile: { type: "string" },
      page: { type: "string" },
    },
  });
  const shapes = values.shape ? values.shape.split(",") : Object.keys(SHAPES);
  for (const shape of shapes) {
    if (!SHAPES[shape]) throw new Error(`unknown shape ${shape}`);
  }
  const from = parseSize(values.from);
  const steps = Number(values.steps);
  const runs = Number(values.runs);

  // The first parses run before the compiler has warmed up and would make
  // the first ratio look better than it is.
  for (const shape of shapes)
    parseOnce(SHAPES[shape](16 * 1024, mulberry32(0)));

  for (const [shapeIndex, shape] of shapes.entries()) {
    let previous;
    const row = [];
    for (let step = 0; step < steps; step += 1) {
      const size = from * 2 ** step;
      const text = SHAPES[shape](size, mulberry32(Number(values.seed)));
      const profiling =
        values.profile && shapeIndex === 0 && step === steps - 1;
      let session;
      if (profiling) {
        session = new Session();
        session.connect();
        await session.post("Profiler.enable");
        await session.post("Profiler.start");
      }
      let best = Infinity;
      for (let run = 0; run < runs; run += 1)
        best = Math.min(best, parseOnce(text));
      if (profiling) {
        const { profile } = await session.post("Profiler.stop");
        fs.writeFileSync(values.profile, JSON.stringify(profile));
        session.disconnect();
      }
      const ratio = previous ? (best / previous).toFixed(2) : "–";
      row.push(
        `${Math.round(text.length / 1024)} KB ${Math.round(best)} ms (×${ratio})`,
      );
      previous = best;
    }
    console.log(`${shape.padEnd(13)} ${row.join("  ")}`);
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main();
