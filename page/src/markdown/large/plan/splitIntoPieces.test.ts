import { describe, expect, it } from "vitest";
import { cutsAStretchAtATime, cutsSideBySide, wholePassCuts } from "../../testSupport/stretchCuts";
import { findCutPoints, guessStretches } from "./blockCuts";
import { PiecePlan } from "./growingPlan";

// Line numbers (1-based) before which a cut is made.
function cutLines(text: string): number[] {
  return findCutPoints(text).map((cut) => text.slice(0, cut).split("\n").length);
}

describe("findCutPoints", () => {
  it.each([
    ["paragraphs separated by a blank line", "a\n\nb\n\nc", [3, 5]],
    ["no blank line: lazy continuation or one paragraph", "> a\nb\n\nc", [4]],
    ["list items separated by a blank line stay together", "- a\n\n- b\n\n+ c", [5]],
    ["a list of another kind is a new block", "- a\n\n1. c\n\n2) d", [3, 5]],
    ["a paragraph after a list ends it", "- a\n\n  more\n\nafter", [5]],
    ["indented lines never start a piece", "a\n\n    code\n\n\tcode", []],
    ["fenced code with blank lines", "```js\na\n\nb\n```\n\nafter", [7]],
    ["tilde fence closed only by a long enough tilde run", "~~~~\n\nx\n~~~\n\ny\n~~~~\n\nz", [9]],
    ["backtick info string with a backtick is no fence", "``` a`b\n\nc", [3]],
    ["HTML comment running over blank lines", "<!--\n\nx\n-->\n\ny", [6]],
    ["comment closed on its own line", "<!-- a -->\n\nb", [3]],
    ["pre block running over blank lines", "<pre>\n\nx\n</pre>\n\ny", [6]],
    ["HTML block ending at a blank line", "<div>\n\nx", [3]],
    ["block quotes separated by a blank line", "> a\n\n> b", [3]],
    ["definitions and footnotes", "[a]: /u\n\n[^1]: note\n\n    more\n\nx", [3, 7]],
    ["no cut before a byte-order mark", "a\n\n\uFEFFb\n\nc", [5]],
    [
      "a fence line inside an HTML block that ends at a blank line",
      "<div>\n```\n\n```\n\na\n```",
      [4],
    ],
    ["an HTML comment closed on its opening line", "<!-->\n\nx\n\n-->\n\ny", [3, 5, 7]],
    ["an indented fence over a blank line", "  ```\n  a\n\n  b\n  ```\n\n# next\n\nlast", [7, 9]],
    ["no cut after a fence left open in a list item", "- ```\n  x\n\nnext\n\nlast", [6]],
    ["no cut after an HTML block left open in a list item", "- <pre>\n\nnext\n\nlast", [5]],
    ["no new container cut after indented code", "    d\n\n> -\n\nlast", [5]],
    ["no cut after indented code and a line of spaces", "    d\n  \n-\n\nlast", [5]],
    ["a run of one-line definitions", "[a]: /a\n[b]: /b 'B'\n[c]: /c \"C\"\n\nx", [2, 3, 5]],
    ["a definition run starting after a blank line", "p\n\n[a]: /a\n[b]: /b\nx\n[c]: /c", [3, 4]],
    ["a title on the next line ends the run", "[a]: /a\n'A'\n[b]: /b", []],
    ["an unclosed title ends the run", "[a]: /a 'A\n[b]: /b'", []],
    ["escapes and angle brackets end the run", "[a\\]]: /a\n[b]: /b\n\n[c]: </c>\n[d]: /d", [4]],
    ["footnote definitions are no link definitions", "[^a]: x\n[b]: /b\n[c]: /c", []],
    ["definitions after a paragraph line belong to it", "p\n[a]: /a\n[b]: /b", []],
    ["a lazy line of a list item is no run", "- x\n[a]: /a\n[b]: /b", []],
  ])("%s", (_name, text, expected) => {
    expect(cutLines(text)).toEqual(expected);
  });

  it("knows where an indented fence ends: with its list item, or at its closing fence", () => {
    const inItem = "- a\n\n  ```\n  x\n\nafter\n\n```\ncode\n\nnot a cut\n```\n\nz";
    expect(cutLines(inItem)).toEqual([8, 14]);
    // A common slip: the closing fence lost its indentation, so it opens a
    // fence at top level instead, and every fence after it is off by one.
    const slip =
      "1. Run:\n   ```\n   npm i\n```\n\nMore text\n\n```\ncode\n```\n\nin code\n\n```\n\nafter";
    expect(cutLines(slip)).toEqual([16]);
  });
});

describe("reading the block pass in stretches", () => {
  const heading = (n: number) => `# part ${n}\n\ntext ${n}\n\n`;
  it.each([
    ["headings that start blocks", [0, 1, 2, 3, 4, 5].map(heading).join("")],
    [
      "a heading line inside fenced code",
      heading(1) + "```sh\n\n# not a heading\n\n```\n\n" + heading(2) + heading(3),
    ],
    [
      "a heading line inside an HTML comment",
      heading(1) + "<!--\n\n# not a heading\n\n-->\n\n" + heading(2) + heading(3),
    ],
    ["a heading after indented code, where no cut is made", heading(1) + "    code\n\n# h\n\nx\n"],
    ["a fence open to the end", heading(1) + "```\n\n# a\n\n# b\n\n# c\n\n# d\n\n# e\n\n# f\n"],
    ["a list item over many lines", "- a\n\n  b\n\n  c\n\n  d\n\n  e\n\n# f\n\ng\n"],
    ["a run of definitions", "[a]: /a\n[b]: /b\n[c]: /c\n[d]: /d\n\n# e\n\n[f]: /f\n[g]: /g\n"],
    ["a byte-order mark first", "\uFEFF" + [0, 1, 2, 3].map(heading).join("")],
  ])("finds the whole pass's cuts: %s", (_name, text) => {
    const expected = wholePassCuts(text);
    for (const length of [1, 5, 12, 40]) {
      expect(cutsAStretchAtATime(text, length), `stretches of ${length}`).toEqual(expected);
    }
    for (const count of [2, 3, 5, 8]) {
      for (const overlap of [1, 10]) {
        expect(cutsSideBySide(text, count, overlap), `${count} stretches`).toEqual(expected);
      }
    }
  });

  it("starts side-by-side stretches at likely cuts and reaches into the next one", () => {
    const text = [0, 1, 2, 3].map(heading).join("");
    const stretches = guessStretches(text, 4, 1);
    expect(stretches.map(({ from }) => text.slice(from, from + 8))).toEqual([
      "# part 0",
      "# part 1",
      "# part 2",
      "# part 3",
    ]);
    expect(stretches[0].text).toBe(heading(0) + "# part 1\n");
    expect(stretches.map(({ last }) => last)).toEqual([false, false, false, true]);
  });
});

describe("PiecePlan's pieces", () => {
  const piecesOf = (text: string, size: number) => {
    const plan = new PiecePlan(text, { firstPieceSize: size, largestPieceSize: size });
    plan.hasPiece(Infinity);
    return plan.entries.map(({ piece }) => piece.text);
  };

  it("covers the whole text, starting pieces at cut points", () => {
    const text = "# a\n\npara\n\n```\n\n```\n\n- x\n\n- y\n\nend\n";
    expect(piecesOf(text, 1)).toEqual([
      "# a\n\n",
      "para\n\n",
      "```\n\n```\n\n",
      "- x\n\n- y\n\n",
      "end\n",
    ]);
  });

  it("merges cut points until a piece reaches the size asked for", () => {
    const text = Array.from({ length: 100 }, (_, index) => `p${index}`).join("\n\n");
    const pieces = piecesOf(text, 50);
    expect(pieces.length).toBeGreaterThan(3);
    expect(pieces.slice(0, -1).every((piece) => piece.length >= 50)).toBe(true);
    expect(pieces.join("")).toBe(text);
  });
});
