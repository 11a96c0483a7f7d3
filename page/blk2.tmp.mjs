import { parse, preprocess, postprocess } from "micromark";
import { gfm } from "micromark-extension-gfm";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { generateDocument } from "../bench/generate-document.mjs";
const text = generateDocument({ size: 1_000_000, seed: 1 });
for (let r = 0; r < 2; r++) {
let t = performance.now();
const events = parse({ extensions: [gfm()] }).document().write(preprocess()(text, undefined, true));
const block = performance.now() - t;
t = performance.now();
fromMarkdown(text, { extensions: [gfm()], mdastExtensions: [gfmFromMarkdown()] });
const full = performance.now() - t;
console.log({ block: Math.round(block), full: Math.round(full), events: events.length });
}
