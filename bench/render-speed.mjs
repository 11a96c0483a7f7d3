#!/usr/bin/env node
// How long the real reader takes to show a large document, beside how long
// the same web view takes to show the same document as ready-made HTML.
//
//   node bench/render-speed.mjs [--sizes 100KB,1MB] [--runs 3] [--seed 1]
//
// The program runs under a private X display and session bus (the script
// starts them itself) and is driven through the end-to-end harness. For each
// size a generated document is opened from the sidebar's folder list; the
// time runs inside the page from the click on its entry to the first paint
// that holds the document's last element. The floor is the static HTML that
// the page's own renderer gives in Node (bench/lib/page-render.mjs), put into
// the content area by script and timed to its first paint. Medians of the runs.

import { mkdirSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { generateDocument, parseSize } from "./generate-document.mjs";
import { rerunInsideDisplay } from "./lib/inside-display.mjs";
import { SHOWN_END } from "./lib/document-end.mjs";
import { startPageRenderer } from "./lib/page-render.mjs";
import {
  clickFileItem,
  closeTab,
  showStaticHtml,
  waitForActiveTab,
} from "./lib/reader-actions.mjs";
import { median } from "./lib/statistics.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repository = path.resolve(here, "..");

function parseArguments(argv) {
  const options = { sizes: ["100KB", "1MB"], runs: 3, seed: 1 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--sizes") options.sizes = argv[++i].split(",");
    else if (argv[i] === "--runs") options.runs = Number(argv[++i]);
    else if (argv[i] === "--seed") options.seed = Number(argv[++i]);
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

rerunInsideDisplay(import.meta.url);

process.env.QUILLVIEW_BINARY ??= path.join(repository, "build", "quillview");
const { makeHome, startApp } = await import("../tests/e2e/index.mjs");
const { openFolderThroughDialog } = await import("../tests/e2e/lib/document-actions.mjs");

// Starts the clock at the click on the folder entry (a capturing listener
// only reads the time) and stops it at the second frame after the reader's
// container holds the whole document.
const ARM_CLOCK = `
  const [entryName, shape] = arguments;
  const shownEnd = ${SHOWN_END};
  window.__benchResult = null;
  let start = null;
  const onClick = (event) => {
    const item = event.target.closest(".file-item");
    if (item && item.textContent.endsWith(entryName)) start = performance.now();
  };
  document.addEventListener("click", onClick, true);
  const content = document.querySelector(".content");
  const complete = () => {
    // The shown tab's document; kept tabs' views sit beside it, hidden.
    const markdown = content.querySelector("#markdown-content");
    const blocks = markdown?.querySelector(":scope > .document-blocks");
    if (!blocks) {
      const children = [...(markdown?.children ?? [])];
      return children.length === shape.count && children.at(-1)?.textContent === shape.lastText;
    }
    // A large document keeps only the pieces near the screen: once every
    // piece is in, the reader goes to the end until the last element shows
    // (the footnote section shows its last note there).
    if (blocks.getAttribute("aria-busy") !== "false") return false;
    if (shownEnd(blocks) === shape.endText) return true;
    content.scrollTop = content.scrollHeight;
    return false;
  };
  const observer = new MutationObserver(() => {
    if (start === null || !complete()) return;
    observer.disconnect();
    document.removeEventListener("click", onClick, true);
    requestAnimationFrame(() => requestAnimationFrame(() => {
      window.__benchResult = { ms: performance.now() - start };
    }));
  });
  observer.observe(content, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ["aria-busy"],
  });
`;

async function measure(app, { name, html, shape }, restName) {
  const floor = await showStaticHtml(app, html);
  // A large document's shape also tells what its end shows.
  await app.execute(ARM_CLOCK, name, { ...floor.shape, endText: shape?.endText });
  await clickFileItem(app, name);
  const shown = await app.waitFor(() => app.execute("return window.__benchResult"), {
    timeout: 300_000,
    interval: 250,
    message: `${name} to be shown`,
  });
  await closeTab(app, name, restName);
  return { shown: shown.ms, floor: floor.ms };
}

function table(rows) {
  const header = ["document", "bytes", "open → shown (ms)", "static HTML (ms)", "ratio", "runs"];
  const lines = rows.map((row) => [
    row.size,
    String(row.bytes),
    row.shown.toFixed(0),
    row.floor.toFixed(0),
    `${(row.shown / row.floor).toFixed(1)}×`,
    row.runs.map(({ shown, floor }) => `${shown.toFixed(0)}/${floor.toFixed(0)}`).join(" "),
  ]);
  const widths = header.map((title, i) => Math.max(title.length, ...lines.map((l) => l[i].length)));
  const format = (cells) => `| ${cells.map((c, i) => c.padEnd(widths[i])).join(" | ")} |`;
  return [format(header), format(widths.map((w) => "-".repeat(w))), ...lines.map(format)].join(
    "\n",
  );
}

const options = parseArguments(process.argv.slice(2));
console.error(
  `load average at the start: ${loadavg()
    .map((n) => n.toFixed(1))
    .join(" ")}`,
);
const renderer = await startPageRenderer();
const home = makeHome({ prefix: "quillview-bench-" });
const folder = path.join(home.docs, "bench");
const restName = "rest.md";
let app;
try {
  mkdirSync(folder);
  writeFileSync(path.join(folder, restName), "# Resting\n\nA small document between runs.\n");
  const documents = options.sizes.map((size) => {
    const text = generateDocument({ size: parseSize(size), seed: options.seed });
    const name = `bench-${size}.md`;
    writeFileSync(path.join(folder, name), text);
    const started = performance.now();
    const { html, shape } = renderer.render(text);
    const nodeMs = performance.now() - started;
    console.error(
      `${name}: ${text.length} characters, static HTML in Node ${nodeMs.toFixed(0)} ms`,
    );
    return { size, name, html, shape, bytes: Buffer.byteLength(text) };
  });
  await renderer.close();

  app = await startApp({ home });
  await openFolderThroughDialog(app, folder);
  await clickFileItem(app, restName);
  await waitForActiveTab(app, restName);

  const rows = [];
  for (const document of documents) {
    const runs = [];
    for (let run = 0; run < options.runs; run += 1) {
      runs.push(await measure(app, document, restName));
      const last = runs.at(-1);
      console.error(
        `${document.name} run ${run + 1}: ${last.shown.toFixed(0)} / ${last.floor.toFixed(0)} ms`,
      );
    }
    rows.push({
      ...document,
      runs,
      shown: median(runs.map((r) => r.shown)),
      floor: median(runs.map((r) => r.floor)),
    });
  }
  console.log(table(rows));
  // Wall-clock figures mean little on a busy machine; say how busy it was.
  console.log(
    `load average at the end: ${loadavg()
      .map((n) => n.toFixed(1))
      .join(" ")}`,
  );
} finally {
  await app?.stop().catch(() => undefined);
  await home.remove();
}
