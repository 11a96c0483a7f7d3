#!/usr/bin/env node
// Times each stage of the reader's Markdown pipeline on one document, the way
// react-markdown runs them (remark-gfm, rehype-highlight, its own raw-to-text
// and address pass, then React):
//
//   node bench/profile-stages.mjs doc.md [--no-render] [--pieces]
//
// Prints one JSON line. Run each size in a fresh process so that one
// document's garbage does not slow the next.

import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const pageRoot = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "..",
  "page",
);
const requireFromPage = createRequire(path.join(pageRoot, "package.json"));
const load = (name) =>
  import(pathToFileURL(requireFromPage.resolve(name)).href);

const { parse, postprocess, preprocess } = await load("micromark");
const { gfm } = await load("micromark-extension-gfm");
const { fromMarkdown } = await load("mdast-util-from-markdown");
const { gfmFromMarkdown } = await load("mdast-util-gfm");
const { toHast } = await load("mdast-util-to-hast");
const { default: rehypeHighlight } = await load("rehype-highlight");
const { toJsxRuntime } = await load("hast-util-to-jsx-runtime");
const { visit } = await load("unist-util-visit");
const { defaultUrlTransform } = await load("react-markdown");
const { urlAttributes } = await load("html-url-attributes");
const { Fragment, jsx, jsxs } = await load("react/jsx-runtime");
const { renderToStaticMarkup } = await load("react-dom/server");
const { VFile } = await load("vfile");

// CPU time rather than wall time: the build machine is shared, and a busy
// neighbour would otherwise show up as a slow stage.
function time(label, results, run) {
  const start = process.cpuUsage();
  const value = run();
  const used = process.cpuUsage(start);
  results[label] = Math.round((used.user + used.system) / 1000);
  return value;
}

// The same pass react-markdown makes before handing the tree to React.
function rawToTextAndFilterAddresses(tree) {
  visit(tree, (node, index, parent) => {
    if (node.type === "raw" && parent && typeof index === "number") {
      parent.children[index] = { type: "text", value: node.value };
      return index;
    }
    if (node.type === "element") {
      for (const key in urlAttributes) {
        if (
          Object.hasOwn(urlAttributes, key) &&
          Object.hasOwn(node.properties, key)
        ) {
          const test = urlAttributes[key];
          if (test === null || test.includes(node.tagName)) {
            node.properties[key] = defaultUrlTransform(
              String(node.properties[key] || ""),
            );
          }
        }
      }
    }
    return undefined;
  });
}

export function runStages(text, { render = true } = {}) {
  const results = { bytes: Buffer.byteLength(text) };
  const micromarkOptions = { extensions: [gfm()] };

  const events = time("tokenize", results, () =>
    parse(micromarkOptions)
      .document()
      .write(preprocess()(text, undefined, true)),
  );
  results.events = events.length;
  time("subtokenize", results, () => postprocess(events));

  const withoutTransforms = gfmFromMarkdown().map((extension) => ({
    ...extension,
    transforms: [],
  }));
  time("fromMarkdownNoTransforms", results, () =>
    fromMarkdown(text, {
      ...micromarkOptions,
      mdastExtensions: withoutTransforms,
    }),
  );
  const mdast = time("fromMarkdown", results, () =>
    fromMarkdown(text, {
      ...micromarkOptions,
      mdastExtensions: [gfmFromMarkdown()],
    }),
  );
  const file = new VFile(text);
  const hast = time("toHast", results, () =>
    toHast(mdast, { file, allowDangerousHtml: true }),
  );
  time("highlight", results, () => rehypeHighlight()(hast, file));
  time("rawAndAddresses", results, () => rawToTextAndFilterAddresses(hast));
  const element = time("toJsxRuntime", results, () =>
    toJsxRuntime(hast, {
      Fragment,
      jsx,
      jsxs,
      ignoreInvalidStyle: true,
      passKeys: true,
      passNode: true,
    }),
  );
  if (render) {
    const html = time("renderToStaticMarkup", results, () =>
      renderToStaticMarkup(element),
    );
    results.htmlBytes = html.length;
  }
  results.heapMB = Math.round(process.memoryUsage().heapUsed / 1e6);
  results.rssMB = Math.round(process.memoryUsage().rss / 1e6);
  return results;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const [file, ...flags] = process.argv.slice(2);
  const text = fs.readFileSync(file, "utf8");
  const results = runStages(text, { render: !flags.includes("--no-render") });
  console.log(JSON.stringify({ file: path.basename(file), ...results }));
}
