import fs from "node:fs";
import path from "node:path";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { gfm } from "micromark-extension-gfm";
import { renderToStaticMarkup } from "react-dom/server";
import type { Root as HastRoot } from "hast";
import { toJsxRuntime } from "hast-util-to-jsx-runtime";
import type { ReactElement } from "react";
import { Fragment, jsx, jsxs } from "react/jsx-runtime";
import Markdown from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import remarkGfm from "remark-gfm";
import { describe, expect, it } from "vitest";
import { generateDocument } from "../../../../bench/generate-document.mjs";
import { joinPieces, parsePieces } from "./parsePieces";
import { joinHastPieces } from "./piecesToHast";
import { renderPiecewise } from "./renderPiecewise";
import { conformanceDirectory as conformanceDirectoryOf } from "../conformance/conformanceData";

const conformanceDirectory = conformanceDirectoryOf();

interface Example {
  example: number;
  section: string;
  markdown: string;
  source?: string;
}

function loadExamples(file: string): Example[] {
  return JSON.parse(fs.readFileSync(path.join(conformanceDirectory, file), "utf8")) as Example[];
}

function wholeTree(text: string) {
  return fromMarkdown(text, { extensions: [gfm()], mdastExtensions: [gfmFromMarkdown()] });
}

function wholeHtml(text: string): string {
  return renderToStaticMarkup(
    <Markdown remarkPlugins={[remarkGfm]} rehypePlugins={[rehypeHighlight]}>
      {text}
    </Markdown>,
  );
}

// The settings react-markdown converts with.
function pieceToElements(tree: HastRoot): ReactElement {
  return toJsxRuntime(tree, {
    Fragment,
    ignoreInvalidStyle: true,
    jsx,
    jsxs,
    passKeys: true,
    passNode: true,
  }) as ReactElement;
}

function piecewiseHtml(text: string, pieceSize: number): string {
  const result = renderPiecewise(text, pieceSize);
  return renderToStaticMarkup(
    pieceToElements(joinHastPieces(result.pieces, result.footnoteSection)),
  );
}

// Cutting at every safe point is the hardest test: the most pieces, and
// every definition and footnote as far from its use as it can be.
const everyCut = 1;

function expectSameAsWhole(text: string, pieceSize = everyCut) {
  expect(joinPieces(parsePieces(text, pieceSize))).toEqual(wholeTree(text));
  expect(piecewiseHtml(text, pieceSize)).toBe(wholeHtml(text));
}

describe("piecewise rendering matches the whole-text pipeline", () => {
  it.each([
    ["lazy continuation in a block quote", "> a\nlazy\n\nb\n"],
    ["lazy continuation in a list item", "- a\nlazy\n\nb\n"],
    ["lists separated by blank lines and a paragraph", "- a\n\n\n- b\n\npara\n\n- c\n\n3. d\n"],
    ["a loose list before a cut", "1. a\n\n2. b\n\n   c\n\nafter\n"],
    ["a task list", "- [ ] a\n- [x] b\n\nafter\n"],
    [
      "reference used before its definition",
      "[foo] and [bar][]\n\ntext\n\n[foo]: /f\n\n[BAR]: /b 'T'\n",
    ],
    ["first definition of a label wins", "[x]\n\n[x]: /first\n\n[x]: /second\n"],
    ["definition-like text in code is no definition", "[x]\n\n```\n[x]: /nope\n```\n\nend\n"],
    ["definition in a paragraph is no definition", "[x]\n\nsome text\n[x]: /nope\n\nend\n"],
    ["definition inside a block quote", "[q]\n\n> [q]: /quoted\n\nend\n"],
    ["label over two lines in a block quote", "[a b]\n\n> [a\n> b]: /ab\n\nend\n"],
    ["link label that looks like a footnote", "[^x]\n\n[^x]: /link\n"],
    ["link label with a caret and a space", "[^x y]\n\n[^x y]: /link\n"],
    [
      "footnotes used in several pieces",
      "a[^1] b[^n]\n\nc[^1]\n\n[^n]: N\n\nd[^1][^n][^none]\n\n[^1]: One\n\n    more\n",
    ],
    ["footnote defined before use, never used", "[^a]: unused\n\n[^b]: used\n\nx[^b]\n"],
    ["setext headings", "Title\n=====\n\nSub\n---\n\npara\n\n---\n\nEnd\n"],
    [
      "indented code after a paragraph",
      "para\n    not code\n\n    code\n\n\n    more code\n\nafter\n",
    ],
    ["HTML blocks", "<div>\n*x*\n\n<!--\n\n-->\n\n<pre>\n\n</pre>\n\n<p>after</p>\n"],
    [
      "fenced code with blank lines and languages",
      "```js\nlet a;\n\nlet b;\n```\n\n~~~rust\nfn x() {}\n~~~\n",
    ],
    ["an unclosed fence", "a\n\n```\n\nrest is code\n"],
    ["tables", "| a | b |\n|:-|-:|\n| 1 | 2 |\n\n| c |\n|---|\n"],
    [
      "autolinks of every kind",
      "www.a.com and https://b.org/x) and me@c.net <http://d.e>\n\nnext\n",
    ],
    ["a byte-order mark and CR LF line ends", "\uFEFF# a\r\n\r\nb [r]\r\n\r\n[r]: /r\r\n"],
    ["no line end at the end", "a\n\nb"],
    ["empty text", ""],
    ["only blank lines", "\n\n\n"],
  ])("%s", (_name, text) => {
    expectSameAsWhole(text);
  });

  it("on a generated document, at several piece sizes", () => {
    const text = generateDocument({ size: 60_000, seed: 7 });
    expect(parsePieces(text, 2000).pieces.length).toBeGreaterThan(10);
    expect(joinPieces(parsePieces(text, everyCut))).toEqual(wholeTree(text));
    const html = wholeHtml(text);
    for (const pieceSize of [everyCut, 2000, 16_000]) {
      expect(piecewiseHtml(text, pieceSize)).toBe(html);
    }
  }, 120_000);
});

describe.each([
  ["commonmark.json", loadExamples("commonmark.json")],
  ["gfm.json", loadExamples("gfm.json")],
])("conformance examples of %s", (_file, examples) => {
  it("each example renders the same piecewise", () => {
    const differing = examples.filter((example) => {
      const text = example.markdown;
      return piecewiseHtml(text, everyCut) !== wholeHtml(text);
    });
    expect(differing.map((example) => `${example.source ?? ""}#${example.example}`)).toEqual([]);
  }, 120_000);

  it("all examples in one text render the same piecewise", () => {
    // Definitions and footnotes of one example reach into the others here.
    const text = examples.map((example) => example.markdown).join("\n\n");
    expect(joinPieces(parsePieces(text, everyCut))).toEqual(wholeTree(text));
    expect(piecewiseHtml(text, everyCut)).toBe(wholeHtml(text));
  }, 120_000);
});
