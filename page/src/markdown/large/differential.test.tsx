import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { generateDocument } from "../../../../bench/generate-document.mjs";
import { loadCommonMark, loadGfm } from "../conformance/conformanceData";
import { RenderedMarkdown } from "../RenderedMarkdown";
import { welcomeDocument } from "../testSupport/welcomeDocument";
import { joinShownPieces, shownPart } from "./pieceElements";
import { renderPieces, type PieceSizes } from "./renderPieces";

// The large-document path must show exactly what the whole-text renderer
// shows. Both are rendered to static HTML and compared block by block, so a
// failure names the first block that differs.

const hostileFolder = path.join(
  path.dirname(fileURLToPath(import.meta.url)),
  "..",
  "__fixtures__",
  "hostile",
);

function wholeHtml(text: string): string {
  return renderToStaticMarkup(<RenderedMarkdown text={text} />);
}

function piecewiseHtml(text: string, sizes?: PieceSizes): string {
  const parts = [...renderPieces(text, sizes)].map((part) => ({ part, shown: shownPart(part) }));
  const pieces = parts.filter(({ part }) => part.kind === "piece").map(({ shown }) => shown);
  const footnotes = parts.find(({ part }) => part.kind === "footnotes")?.shown;
  return renderToStaticMarkup(<>{joinShownPieces(pieces, footnotes)}</>);
}

// Top-level blocks are separated by line ends in both renderings.
function blocks(html: string): string[] {
  return html.split(/\n(?=<)/);
}

function expectSameAsWhole(text: string, sizes?: PieceSizes) {
  const whole = wholeHtml(text);
  const piecewise = piecewiseHtml(text, sizes);
  if (piecewise === whole) return;
  const expected = blocks(whole);
  const actual = blocks(piecewise);
  const first = expected.findIndex((block, index) => block !== actual[index]);
  expect({ block: first, html: actual[first] }).toEqual({ block: first, html: expected[first] });
  expect(actual.length).toBe(expected.length);
  expect(piecewise).toBe(whole);
}

// Cutting wherever it is allowed puts every definition and footnote as far
// from its use as it can be.
const everyCut: PieceSizes = { firstPieceSize: 1, largestPieceSize: 1 };

describe("the large-document path shows what the whole-text renderer shows", () => {
  it.each([
    [
      "definitions at the end, used from the first piece",
      "[a] [b][]\n\npara\n\n[a]: /a\n\n[B]: /b\n",
    ],
    ["a definition-like line in code is no definition", "[x]\n\n```\n[x]: /nope\n```\n\n[x]\n"],
    ["the first of two definitions wins", "[x]\n\n[x]: /second-piece\n\nmid\n\n[x]: /third\n"],
    ["a definition before its use", "[d]: /early\n\n[d]\n\n[d]: /late\n"],
    [
      "footnotes used and defined in several pieces",
      "a[^n] b[^m]\n\n[^m]: M [l]\n\nc[^n]\n\n[^n]: N\n\n[l]: /l\n",
    ],
    ["a piece holding only definitions", "x\n\n[a]: /a\n\n[b]: /b\n\n[a] [b]\n"],
    [
      "CR LF, lone CR and a byte-order mark",
      "\uFEFF# t\r\n\r\n```\r\na\rb\r\n```\r\n\r\n[r]\r\n\r\n[r]: /r\r\n",
    ],
    [
      "raw HTML and filtered addresses",
      "<b>x</b>\n\n<div>\n\n[j](javascript:alert(1)) ![i](file:///x)\n",
    ],
  ])("%s", (_name, text) => {
    expectSameAsWhole(text, everyCut);
    expectSameAsWhole(text);
  });

  const suites = [
    ["commonmark", loadCommonMark()],
    ["gfm", loadGfm()],
  ] as const;

  it.each(suites)(
    "every %s conformance example",
    (_suite, examples) => {
      const differing = examples.filter(
        (example) => piecewiseHtml(example.markdown, everyCut) !== wholeHtml(example.markdown),
      );
      expect(differing.map((example) => example.example)).toEqual([]);
    },
    120_000,
  );

  it.each(suites)(
    "all %s conformance examples as one document",
    (_suite, examples) => {
      const text = examples.map((example) => example.markdown).join("\n\n");
      expectSameAsWhole(text, everyCut);
    },
    120_000,
  );

  it("the welcome document", () => {
    const text = welcomeDocument();
    expect(text).toContain("Selamat");
    expectSameAsWhole(text, everyCut);
    expectSameAsWhole(text);
  });

  it.each(fs.readdirSync(hostileFolder).filter((name) => name.endsWith(".md")))(
    "the hostile document %s",
    (name) => {
      const text = fs.readFileSync(path.join(hostileFolder, name), "utf8");
      expectSameAsWhole(text, everyCut);
    },
  );

  it.each([
    [200_000, 3],
    [350_000, 11],
  ])(
    "a generated document of %i bytes (seed %i)",
    (size, seed) => {
      const text = generateDocument({ size, seed });
      expect([...renderPieces(text)].length).toBeGreaterThan(10);
      expectSameAsWhole(text);
    },
    300_000,
  );
});
