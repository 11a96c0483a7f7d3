// @vitest-environment jsdom
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { generateDocument } from "../../../../bench/generate-document.mjs";
import { loadCommonMark, loadGfm } from "../conformance/conformanceData";
import { differsFromWhole, everyCut, expectSameAsWhole, paths } from "../testSupport/sameAsWhole";
import { welcomeDocument } from "../testSupport/welcomeDocument";
import { renderPieces } from "./convert";

const hostileFolder = path.join(
  path.dirname(fileURLToPath(import.meta.url)),
  "..",
  "__fixtures__",
  "hostile",
);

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
      "runs of one-line definitions and what may follow them",
      "[a] [b] [c] [d] [e]\n\n[a]: /a\n[b]: /b 'B'\n[c]: /c\n| x |\n| - |\n\n" +
        "[d]: /d\n[e]: /e\n===\n\n[a]: /no\n[e]: /no\nHeading\n---\n\n" +
        "[f]: /f\n[g]: /g\n\"G\"\n[f] [g]\n\n[h]: /h\n[i]: /i 'I\n[h]: /no'\n[h] [i]\n\n" +
        "[j]\n[j]: /no\n",
    ],
    [
      "definitions inside containers, and a label with a colon in running text",
      "[a] [b] [c] [t]\n\n[^n]: [a]: /in-a-footnote\n\n- [b]: /in-a-list\n\n> 1. [c]: /in-a-quote\n\n`x: list[t]: int` and list[t]: int\n\n[^n]\n",
    ],
    [
      "CR LF, lone CR and a byte-order mark",
      "\uFEFF# t\r\n\r\n```\r\na\rb\r\n```\r\n\r\n[r]\r\n\r\n[r]: /r\r\n",
    ],
    [
      "raw HTML and filtered addresses",
      "<b>x</b>\n\n<div>\n\n[j](javascript:alert(1)) ![i](file:///x)\n",
    ],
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
    expectSameAsWhole(text, everyCut);
    expectSameAsWhole(text);
  });

  // One case of each kind of divergence the path once had, where a cut fell
  // next to a construct that the cut changed, or where the piece's
  // references resolved otherwise than in the whole text.
  it.each([
    [
      "a fence line inside an HTML block that ends at a blank line",
      "<div>\n```\n\n```\n\na\n```\n",
    ],
    ["an HTML comment closed on its opening line", "<!-->\n\n```\n\n-->\n\n# h\n"],
    ["an instruction closed on its opening line", "<?>\n\n```\n\n?>\n\n# h\n"],
    [
      "a list item's fence closed without its indentation",
      "1. Run:\n   ```\n   npm i\n```\n\nMore text\n\n```\ncode\n```\n",
    ],
    ["an indented fence that spans a blank line", "  ```\n  a\n\n  b\n  ```\n\n# next\n\nlast\n"],
    ["a fence left open in a list item before a cut", "- ```\n  code\n\nnext\n"],
    ["an HTML block left open in a block quote before a cut", "> <pre>\n> a\n\nnext\n"],
    ["a label ending in a backslash", "[foo\\ ]\n\n# kept\n\n[foo\\ ]: /u\n"],
    [
      "a label that grows when upper-cased",
      `[${"ß".repeat(600)}]\n\nx\n\n[${"ß".repeat(600)}]: /u\n`,
    ],
    ["a link label that normalises to begin with a caret", "[ ^a]\n\nx\n\n[ ^a]: /u\n"],
    [
      "footnote labels with Unicode white space",
      "a[^x\u00A0y] b[^x\u2003y]\n\nc\n\n[^x\u00A0y]: one\n\n[^x\u2003y]: two\n",
    ],
    [
      "a footnote-like definition on a definition's continuation line",
      "x[^n] y[^m]\n\n- a\n\n[SS]: /ss\n    [^n]: note\n",
    ],
    ["NUL in a label", "[a\u0000b]\n\nx\n\n[a\u0000b]: /u\n"],
    [
      "a document that begins with indented code",
      "    code\na[^n] [l]\n\nx\n\n[^n]: note\n\n[l]: /l\n",
    ],
    ["an escaped bracket in a footnote label", "a[^x\\]y]\n\nb\n\n[^x\\]y]: note\n"],
    [
      "a label over 999 characters as written that is shorter as parsed",
      `> [${"a\n> ".repeat(300)}]\n\nx\n\n[${"a\n".repeat(300)}]: /u\n`,
    ],
    ["two byte-order marks", "\uFEFF\uFEFF# h\n\npara\n"],
    ["a byte-order mark at a cut", "a\n\n\uFEFF# h\n"],
    ["indented code before a block quote of an empty item", "    d\n\n> -\n"],
    ["a link inside a link", "[see <https://a.b>](/u) tail\n\nx\n"],
    ["a footnote call inside a link", "[a[^n]](/u)\n\nx\n\n[^n]: note\n\n[b[^n]](/v)\n"],
    ["a carriage return written as a reference", "a&#13;b\n\n`c&#13;d`\n\n[e](/&#13;f)\n"],
  ])("%s", (_name, text) => {
    for (const helpers of paths) {
      expectSameAsWhole(text, everyCut, helpers);
      expectSameAsWhole(text, undefined, helpers);
    }
  });

  const suites = [
    ["commonmark", loadCommonMark()],
    ["gfm", loadGfm()],
  ] as const;

  it.each(
    suites.flatMap(([suite, examples]) =>
      paths.map((helpers) => [suite, helpers, examples] as const),
    ),
  )(
    "every %s conformance example, %i helpers",
    (_suite, helpers, examples) => {
      const differing = examples.filter((example) =>
        differsFromWhole(example.markdown, everyCut, helpers),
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
      expectSameAsWhole(text, everyCut, 1);
      expectSameAsWhole(text, everyCut, 3);
    },
    120_000,
  );

  it("the welcome document", () => {
    const text = welcomeDocument();
    expect(text).toContain("Selamat");
    expectSameAsWhole(text, everyCut);
    expectSameAsWhole(text, everyCut, 1);
    expectSameAsWhole(text, everyCut, 3);
    expectSameAsWhole(text);
  });

  it.each(fs.readdirSync(hostileFolder).filter((name) => name.endsWith(".md")))(
    "the hostile document %s",
    (name) => {
      const text = fs.readFileSync(path.join(hostileFolder, name), "utf8");
      for (const helpers of paths) expectSameAsWhole(text, everyCut, helpers);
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
      expectSameAsWhole(text, undefined, 1);
      expectSameAsWhole(text, undefined, 3);
      // Added a little at a time, footnotes included.
      expectSameAsWhole(text, undefined, 0, 1);
    },
    300_000,
  );
});
