#!/usr/bin/env node
// Soak run of the real program: opens and closes many documents through the
// folder list, switching tabs and searching now and then, and prints the
// memory of the whole process tree (program, web process, network process)
// along the way. Every step must visibly complete within a timeout, so a
// window that stops answering ends the run with a failure.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
//     node bench/soak.mjs [--steps 1000] [--documents 80] [--seed 1] [--remote-images]
//
// The documents' images are served from 127.0.0.1 unless --remote-images
// keeps their web addresses (see lib/image-server.mjs).
//
// QUILLVIEW_BINARY names the program (default build/quillview).

import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { Key, makeHome, sleep, startApp } from "../tests/e2e/index.mjs";
import { openFolderThroughDialog } from "../tests/e2e/lib/document-actions.mjs";
import { generateDocument, mulberry32 } from "./generate-document.mjs";
import { startImageServer } from "./lib/image-server.mjs";
import { treeMemory } from "./lib/process-tree.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
process.env.QUILLVIEW_BINARY ??= path.join(here, "..", "build", "quillview");

const { values: options } = parseArgs({
  options: {
    steps: { type: "string", default: "1000" },
    documents: { type: "string", default: "80" },
    seed: { type: "string", default: "1" },
    "remote-images": { type: "boolean", default: false },
  },
});
const STEPS = Number(options.steps);
const DOCUMENTS = Number(options.documents);
const STEP_TIMEOUT = 15_000;
const SETTLE_MS = 10_000;
const MAX_TABS = 5;
const SIZES = [1_000, 3_000, 8_000, 20_000, 40_000];
const QUERIES = ["the", "render", "café", "table", "zzznothing"];

// Seeded, so two runs take the same road.
const random = mulberry32;

// --- memory of the process tree --------------------------------------------

// Pss counts a shared library's pages in part to every process that maps it,
// so the program's Pss falls when other WebKit programs run beside it and
// rises when they end. Pss_Anon (heaps, script engine, caches) belongs to the
// program alone and is what a leak would grow; both are shown.
function anonKb(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "latin1");
    return Number(/^Pss_Anon:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
  } catch {
    return 0;
  }
}

// Pss and Pss_Anon of the program and every process below it, summed by
// process name.
function memoryByName(pid) {
  const { processes, pssKb } = treeMemory(pid);
  const byName = {};
  const anonByName = {};
  let anon = 0;
  for (const { pid: member, name, pssKb: kb } of processes) {
    byName[name] = (byName[name] ?? 0) + kb;
    const memberAnon = anonKb(member);
    anonByName[name] = (anonByName[name] ?? 0) + memberAnon;
    anon += memberAnon;
  }
  return { total: pssKb, byName, anon, anonByName };
}

const mib = (kib) => `${(kib / 1024).toFixed(1)} MiB`;

function breakdown(byName) {
  return Object.entries(byName)
    .sort(([a], [b]) => a.localeCompare(b))
    .map(([name, kib]) => `${name} ${mib(kib)}`)
    .join(", ");
}

function report(label, memory) {
  console.log(
    `${label.padEnd(12)} Pss ${mib(memory.total).padStart(11)} (${breakdown(memory.byName)}); ` +
      `anon ${mib(memory.anon).padStart(11)} (${breakdown(memory.anonByName)})`,
  );
}

// Less than at the start is no fault.
function verdict(what, start, end) {
  const change = (end - start) / start;
  return (
    `${what} end: ${change >= 0 ? "+" : ""}${(change * 100).toFixed(1)} % — ` +
    `${change <= 0.1 ? "within" : "NOT within"} 10 %`
  );
}

// --- actions, each waiting until its effect shows -------------------------

// WebDriver refuses a click on an element that a smooth scroll has not yet
// brought into view, so the element is put there at once first.
async function clickInView(app, element) {
  await app.execute(
    "arguments[0].scrollIntoView({ block: 'center', inline: 'center', behavior: 'instant' });",
    element,
  );
  await app.click(element);
}

async function labels(app, css) {
  return (await app.texts(css)).map((text) => text.replace(/^📝\s*/u, ""));
}

async function activeLabel(app) {
  return (await app.$(".tab.active > span")) ? app.text(".tab.active > span") : null;
}

async function openEntry(app, index, name) {
  await clickInView(app, (await app.$$(".file-item"))[index]);
  await app.waitFor(async () => (await activeLabel(app)) === name, {
    timeout: STEP_TIMEOUT,
    message: `${name} to become the active tab`,
  });
}

async function switchTab(app, index) {
  const name = (await labels(app, ".tab > span"))[index];
  await clickInView(app, (await app.$$(".tab"))[index]);
  await app.waitFor(async () => (await activeLabel(app)) === name, {
    timeout: STEP_TIMEOUT,
    message: `the tab ${name} to become active`,
  });
}

async function search(app, query) {
  await app.keys(Key.Control, "f");
  await app.element(".search-input", { timeout: STEP_TIMEOUT });
  await app.type(".search-input", query);
  await app.keys(Key.Enter);
  await app.waitForText(".search-status", /^(\d+\/\d+|No results)$/, {
    timeout: STEP_TIMEOUT,
  });
  await app.keys(Key.Escape);
  await app.waitFor(async () => (await app.$$(".search-bar")).length === 0, {
    timeout: STEP_TIMEOUT,
    message: "the find bar to close",
  });
}

async function closeTab(app, index) {
  const before = (await app.$$(".tab")).length;
  await clickInView(app, (await app.$$(".tab-close"))[index]);
  await app.waitFor(async () => (await app.$$(".tab")).length === before - 1, {
    timeout: STEP_TIMEOUT,
    message: "a tab to close",
  });
}

async function openFolder(app, folder, count) {
  await openFolderThroughDialog(app, folder);
  await app.waitFor(async () => (await app.$$(".file-item")).length === count, {
    timeout: STEP_TIMEOUT,
    message: `the folder list to show ${count} documents`,
  });
}

// The reader tells the script engine of every document it lets go, through
// the module its web process loads; beyond that, the idle pause is all the
// engine gets. Whether the module is there shows in the report.
async function settleMemory(app) {
  const hinted = await app.execute(
    "return typeof window.__QUILLVIEW_ENGINE__?.documentAbandoned === 'function';",
  );
  await sleep(SETTLE_MS);
  return hinted;
}

// --- the run ----------------------------------------------------------------

async function soak() {
  const next = random(Number(options.seed));
  const pick = (list) => list[Math.floor(next() * list.length)];
  const home = makeHome({ prefix: "quillview-soak-" });
  const images = options["remote-images"] ? null : await startImageServer();
  const folder = path.join(home.docs, "soak");
  mkdirSync(folder);
  for (let i = 0; i < DOCUMENTS; i += 1) {
    const generated = generateDocument({ size: pick(SIZES), seed: i + 1 });
    const text = images ? images.withLocalImages(generated) : generated;
    writeFileSync(path.join(folder, `doc-${String(i).padStart(3, "0")}.md`), text);
  }

  const app = await startApp({ home });
  let failed = false;
  let step = 0;
  try {
    await app.waitFor(async () => (await activeLabel(app)) !== null, {
      timeout: STEP_TIMEOUT,
      message: "the welcome document",
    });
    await openFolder(app, folder, DOCUMENTS);
    const entries = await labels(app, ".file-item");
    const pid = await app.pid();

    // Two starting points: the program as it started (the welcome document
    // open, the renderers for large documents warm), and the state the run
    // ends in (the folder listed, no tab open), which is the stricter one.
    await settleMemory(app);
    const started = memoryByName(pid);
    report("started", started);
    await closeTab(app, 0);
    await app.waitForText(".empty-state", "Open a .md file to get started");
    await settleMemory(app);
    const start = memoryByName(pid);
    report("start", start);

    const counts = { open: 0, switch: 0, search: 0, close: 0 };
    let slowest = 0;
    for (step = 1; step <= STEPS; step += 1) {
      const began = Date.now();
      const index = Math.floor(next() * entries.length);
      await openEntry(app, index, entries[index]);
      counts.open += 1;
      const tabs = (await app.$$(".tab")).length;
      if (tabs > 1 && next() < 0.3) {
        await switchTab(app, Math.floor(next() * tabs));
        counts.switch += 1;
      }
      if (next() < 0.2) {
        await search(app, pick(QUERIES));
        counts.search += 1;
      }
      while ((await app.$$(".tab")).length > MAX_TABS) {
        await closeTab(app, Math.floor(next() * MAX_TABS));
        counts.close += 1;
      }
      slowest = Math.max(slowest, Date.now() - began);
      if (step % 100 === 0) report(`step ${step}`, memoryByName(pid));
    }

    while ((await app.$$(".tab")).length > 0) {
      await closeTab(app, 0);
      counts.close += 1;
    }
    await app.waitForText(".empty-state", "Open a .md file to get started");
    const hinted = await settleMemory(app);
    const end = memoryByName(pid);
    report("end", end);

    console.log(
      `actions: ${counts.open} opens, ${counts.switch} tab switches, ${counts.search} searches, ` +
        `${counts.close} closes; slowest step ${slowest} ms; ` +
        `${images ? `${images.served()} images served locally` : "remote images"}; ` +
        `${hinted ? "documents let go reported to the engine" : "no web process module: idle pause only"}`,
    );
    for (const [from, memory] of [
      ["the program as started", started],
      ["the start with no tab open", start],
    ]) {
      console.log(`against ${from}:`);
      console.log(verdict("  Pss", memory.total, end.total));
      console.log(verdict("  anon", memory.anon, end.anon));
    }
    const status = await app.stop();
    if (status !== 0) throw new Error(`the program ended with status ${status}`);
  } catch (error) {
    failed = true;
    console.error(`soak failed at step ${step}: ${error.message}`);
  } finally {
    await app.stop().catch(() => undefined);
    await home.remove();
    await images?.close();
  }
  process.exitCode = failed ? 1 : 0;
}

await soak();
