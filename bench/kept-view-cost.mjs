#!/usr/bin/env node
// What showing a kept large document's view again costs the web view alone:
// its style and layout, forced in the page right after its kept class is
// taken off, without React, the contents list or the paint.
//
//   node bench/kept-view-cost.mjs [--size 20MB] [--binary build/quillview]
//
// Opens a seeded generated document as the welcome document, waits until it
// is complete, opens a small one beside it and then, five times, shows the
// large document's kept view and hides it again. Prints the kept view's
// elements, its piece holders (and how many of them are filled), its runs of
// holders (and how many are folded) and each time in milliseconds.

import { rerunInsideDisplay } from "./lib/inside-display.mjs";
import { startLargeBesideSmall } from "./lib/large-beside-small.mjs";

rerunInsideDisplay(import.meta.url);

function parseArguments(argv) {
  const options = { size: "20MB", binary: undefined };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--size") options.size = argv[++i];
    else if (argv[i] === "--binary") options.binary = argv[++i];
    else throw new Error(`unknown argument: ${argv[i]}`);
  }
  return options;
}

const SHOW_AND_HIDE = `
  const kept = [...document.querySelectorAll(".document-view.kept")].find((view) =>
    view.querySelector(".document-piece"),
  );
  const holders = [...kept.querySelectorAll(".document-piece")];
  const layOut = () => document.body.getBoundingClientRect();
  const times = [];
  for (let i = 0; i < 5; i += 1) {
    const started = performance.now();
    kept.classList.remove("kept");
    layOut();
    times.push(Math.round((performance.now() - started) * 10) / 10);
    kept.classList.add("kept");
    layOut();
  }
  return {
    elements: kept.querySelectorAll("*").length,
    holders: holders.length,
    filled: holders.filter((holder) => holder.hasChildNodes()).length,
    runs: kept.querySelectorAll(".document-piece-run").length,
    folded: kept.querySelectorAll(".document-piece-run.folded").length,
    times,
  };
`;

const options = parseArguments(process.argv.slice(2));
const { app, stop } = await startLargeBesideSmall(options);
try {
  // The view settles as it is kept: pieces far from the screen are emptied.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const cost = await app.execute(SHOW_AND_HIDE);
  console.log(
    `${options.size}: the kept view holds ${cost.elements} elements, ${cost.holders} holders ` +
      `(${cost.filled} filled) in ${cost.runs} runs (${cost.folded} folded); ` +
      `shown and laid out in ${cost.times.join(", ")} ms`,
  );
} finally {
  await stop();
}
