#!/usr/bin/env node
// Speed of the find bar's matching and of the contents extraction alone,
// without the page around them: the page's own modules
// (page/src/logic/search.ts and toc.ts) on large generated documents.
//
//   node bench/logic-speed.mjs [--sizes 5MB,20MB] [--repeats 5]
//
// The modules are compiled with the page's own TypeScript compiler into a
// temporary folder and imported from there, so the figures are those of the
// code the page ships, with nothing added to the page's dependencies.

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath, pathToFileURL } from "node:url";
import { generateDocument, parseSize } from "./generate-document.mjs";
import { formatTable, median, milliseconds } from "./lib/statistics.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const logicFolder = path.join(here, "..", "page", "src", "logic");
const MODULES = ["search", "toc", "types"];

// Queries of 1, 3 and 10 characters as a reader types them: mixed case,
// and words the generated documents use often.
const QUERIES = ["e", "The", "the reader"];

function parseArguments(argv) {
  const options = { sizes: ["5MB", "20MB"], repeats: 5 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--sizes") options.sizes = argv[++i].split(",");
    else if (argv[i] === "--repeats") options.repeats = Number(argv[++i]);
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

// Compiles the modules one by one (they import each other by extensionless
// paths, which Node's resolver needs spelled out) and imports them.
async function importPageLogic() {
  const requireFromPage = createRequire(path.join(here, "..", "page", "package.json"));
  const ts = requireFromPage("typescript");
  const folder = mkdtempSync(path.join(tmpdir(), "quillview-bench-logic-"));
  try {
    for (const name of MODULES) {
      const source = readFileSync(path.join(logicFolder, `${name}.ts`), "utf8");
      const { outputText } = ts.transpileModule(source, {
        compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 },
      });
      const linked = outputText.replace(/from "\.\/([\w]+)"/g, 'from "./$1.mjs"');
      writeFileSync(path.join(folder, `${name}.mjs`), linked);
    }
    const load = (name) => import(pathToFileURL(path.join(folder, `${name}.mjs`)).href);
    return { ...(await load("search")), ...(await load("toc")) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Median CPU and wall time of `repeats` calls, after one call that is not
// counted (it lets the engine compile the function first). CPU time is the
// figure to compare: on a shared machine the wall time also counts the
// waits for a core. Answers the last result too, so the work cannot be
// optimised away and its size can be shown.
function time(run, repeats) {
  let result = run();
  const cpu = [];
  const wall = [];
  for (let i = 0; i < repeats; i += 1) {
    const cpuStart = process.cpuUsage();
    const wallStart = performance.now();
    result = run();
    wall.push(performance.now() - wallStart);
    const used = process.cpuUsage(cpuStart);
    cpu.push((used.user + used.system) / 1000);
  }
  return { cpuMs: median(cpu), wallMs: median(wall), result };
}

const figures = (timing) => [milliseconds(timing.cpuMs), milliseconds(timing.wallMs)];

const options = parseArguments(process.argv.slice(2));
const logic = await importPageLogic();
const rows = [];
for (const size of options.sizes) {
  const text = generateDocument({ size: parseSize(size), seed: 1 });
  const label = (what) => `${what} @ ${size}`;
  const lowered = time(() => logic.lowerText(text), options.repeats);
  rows.push([label("lowerText"), ...figures(lowered), `${lowered.result.length} chars`]);
  let lastMatch = 0;
  for (const query of QUERIES) {
    const found = time(() => logic.findMatches(lowered.result, query), options.repeats);
    rows.push([
      label(`findMatches ${JSON.stringify(query)} (${query.length} chars)`),
      ...figures(found),
      `${found.result.length} matches`,
    ]);
    if (found.result.length > 0) lastMatch = found.result.at(-1);
  }
  // The scroll to a match counts line feeds from the start; the last match
  // found (of the last query that has one) is about as far as it goes.
  const scroll = time(() => logic.matchScrollOffset(text, lastMatch), options.repeats);
  rows.push([label("matchScrollOffset (last match)"), ...figures(scroll), `${scroll.result} px`]);
  const toc = time(() => logic.extractToc(text), options.repeats);
  rows.push([label("extractToc"), ...figures(toc), `${toc.result.length} entries`]);
}

console.log(`Page logic on generated documents (seed 1), median of ${options.repeats} runs\n`);
console.log(formatTable(["Function @ document size", "CPU ms", "Wall ms", "Result"], rows));
