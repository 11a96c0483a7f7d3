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
// the page's own MarkdownView gives under react-dom/server, put into the
// content area by script and timed to its first paint. Medians of the runs.

import { spawnSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { generateDocument, parseSize } from "./generate-document.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repository = path.resolve(here, "..");
const pageRoot = path.join(repository, "page");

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

// Once outside: start again inside a fresh display and session bus.
if (!process.env.QUILLVIEW_BENCH_DISPLAY) {
  const run = spawnSync(
    "xvfb-run",
    [
      "-a",
      "-s",
      "-screen 0 1280x1024x24",
      "dbus-run-session",
      "--",
      process.execPath,
      fileURLToPath(import.meta.url),
      ...process.argv.slice(2),
    ],
    { stdio: "inherit", env: { ...process.env, QUILLVIEW_BENCH_DISPLAY: "1" } },
  );
  process.exit(run.status ?? 1);
}

process.env.QUILLVIEW_BINARY ??= path.join(repository, "build", "quillview");
const { makeHome, startApp } = await import("../tests/e2e/index.mjs");
const { openFolderThroughDialog } = await import("../tests/e2e/lib/document-actions.mjs");

// The page's MarkdownView, loaded through Vite so that its TypeScript and
// JSX run in Node with the page's own packages.
async function staticRenderer() {
  const requireFromPage = createRequire(path.join(pageRoot, "package.json"));
  const load = (name) => import(pathToFileURL(requireFromPage.resolve(name)).href);
  const { createServer } = await load("vite");
  const server = await createServer({
    root: pageRoot,
    configFile: false,
    logLevel: "error",
    appType: "custom",
    server: { middlewareMode: true, hmr: false, ws: false },
    optimizeDeps: { noDiscovery: true, include: [] },
  });
  const { MarkdownView } = await server.ssrLoadModule("/src/markdown/MarkdownView.tsx");
  const { createElement } = await load("react");
  const { renderToStaticMarkup } = await load("react-dom/server");
  return {
    render: (text) => renderToStaticMarkup(createElement(MarkdownView, { text })),
    close: () => server.close(),
  };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Puts the HTML into a fresh container beside the reader's own, forces
// layout, waits for the paint after it, and removes it again. Answers the
// time and the shape the real view must reach: element count, last text.
const SHOW_STATIC_HTML = `
  const [html, done] = arguments;
  const holder = document.createElement("div");
  holder.className = "markdown-body";
  const content = document.querySelector(".content");
  const start = performance.now();
  holder.innerHTML = html;
  content.prepend(holder);
  void holder.offsetHeight;
  requestAnimationFrame(() => requestAnimationFrame(() => {
    const ms = performance.now() - start;
    const shape = { count: holder.childElementCount, last: holder.lastElementChild.textContent };
    holder.remove();
    done({ ms, shape });
  }));
`;

// Starts the clock at the click on the folder entry (a capturing listener
// only reads the time) and stops it at the second frame after the reader's
// container holds the whole document.
const ARM_CLOCK = `
  const [entryName, shape] = arguments;
  window.__benchResult = null;
  let start = null;
  const onClick = (event) => {
    const item = event.target.closest(".file-item");
    if (item && item.textContent.endsWith(entryName)) start = performance.now();
  };
  document.addEventListener("click", onClick, true);
  const complete = () => {
    const body = document.querySelector(".content > .markdown-body");
    return body && body.childElementCount === shape.count &&
      body.lastElementChild.textContent === shape.last;
  };
  const observer = new MutationObserver(() => {
    if (start === null || !complete()) return;
    observer.disconnect();
    document.removeEventListener("click", onClick, true);
    requestAnimationFrame(() => requestAnimationFrame(() => {
      window.__benchResult = { ms: performance.now() - start };
    }));
  });
  observer.observe(document.querySelector(".content"), { childList: true, subtree: true });
`;

async function clickFileItem(app, name) {
  const item = await app.waitFor(
    () =>
      app.execute(
        `return [...document.querySelectorAll(".file-item")]
           .find((item) => item.textContent.endsWith(arguments[0])) ?? null;`,
        name,
      ),
    { message: `the folder entry ${name}` },
  );
  await app.click(item);
}

async function activeTabLabel(app) {
  return app.execute(`return document.querySelector(".tab.active > span")?.textContent ?? null;`);
}

// Closes the benchmark document's tab with a real click and comes back to
// the small resting document, so that the next open renders from scratch.
async function closeTab(app, name, restName) {
  const close = await app.execute(
    `return [...document.querySelectorAll(".tab")]
       .find((tab) => tab.firstElementChild.textContent === arguments[0])
       ?.querySelector(".tab-close") ?? null;`,
    name,
  );
  await app.click(close);
  await app.waitFor(
    async () =>
      (await app.execute(
        `return ![...document.querySelectorAll(".tab > span")].some((s) => s.textContent === arguments[0]);`,
        name,
      )) || null,
    { timeout: 60_000, message: `the tab ${name} to close` },
  );
  if ((await activeTabLabel(app)) !== restName) await clickFileItem(app, restName);
  await app.waitFor(async () => (await activeTabLabel(app)) === restName, {
    timeout: 60_000,
    message: `${restName} active`,
  });
}

async function measure(app, { name, html }, restName) {
  const floor = await app.executeAsync(SHOW_STATIC_HTML, html);
  await app.execute(ARM_CLOCK, name, floor.shape);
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
const renderer = await staticRenderer();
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
    const html = renderer.render(text);
    const nodeMs = performance.now() - started;
    console.error(
      `${name}: ${text.length} characters, static HTML in Node ${nodeMs.toFixed(0)} ms`,
    );
    return { size, name, html, bytes: Buffer.byteLength(text) };
  });
  await renderer.close();

  app = await startApp({ home });
  await openFolderThroughDialog(app, folder);
  await clickFileItem(app, restName);
  await app.waitFor(async () => (await activeTabLabel(app)) === restName, {
    message: `${restName} active`,
  });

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
