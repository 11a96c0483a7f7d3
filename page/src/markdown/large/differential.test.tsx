// @vitest-environment jsdom
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { generateDocument } from "../../../../bench/generate-document.mjs";
import { loadCommonMark, loadGfm } from "../conformance/conformanceData";
import { differsFromWhole, everyCut, expectSameAsWhole, paths } from "../testSupport/sameAsWhole";
import { welcomeDocument } from "../testSupport/welcomeDocument";
import { renderPieces } from "./renderPieces";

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
    ["a carriage return written as a reference", "a&#13;b\n\n`c&#13;d`\n\n[e](/&#13;f)\n"],
  ])("%s", (_name, text) => {
    for (const helpers of paths) {
      expectSameAsWhole(text, everyCut, helpers);
      expectSameAsWhole(text, undefined, helpers);
    }
  });

  // React nests a link inside a link as the tree says; the page's HTML
  // parser, which builds a large document's pieces, closes the outer link
  // first. Until the pieces can carry such a tree, these differ.
  it.fails.each([
    ["a link inside a link", "[see <https://a.b>](/u) tail\n\nx\n"],
    ["a footnote call inside a link", "[a[^n]](/u)\n\nx\n\n[^n]: note\n"],
  ])("not yet: %s", (_name, text) => {
    expectSameAsWhole(text, everyCut);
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
