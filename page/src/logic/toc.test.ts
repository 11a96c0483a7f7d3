import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { extractToc, tocScrollOffset } from "./toc";

describe("extractToc on single lines", () => {
  it.each([
    ["level 2", "## Intro", [{ level: 2, text: "Intro" }]],
    ["level 3", "### Setup", [{ level: 3, text: "Setup" }]],
    ["level 4", "#### Detail", [{ level: 4, text: "Detail" }]],
    ["level 1 excluded", "# Title", []],
    ["level 5 excluded", "##### Deep", []],
    ["level 6 excluded", "###### Deeper", []],
    ["no white space after the marks", "##word", []],
    ["a tab after the marks", "##\tword", [{ level: 2, text: "word" }]],
    ["a no-break space after the marks", "##\u00a0word", [{ level: 2, text: "word" }]],
    [
      "underscores inside words vanish",
      "## snake_case_name",
      [{ level: 2, text: "snakecasename" }],
    ],
    [
      "emphasis and code marks vanish",
      "### **Bold** _it_ ~~gone~~ `code`",
      [{ level: 3, text: "Bold it gone code" }],
    ],
    ["closing number signs stay", "## Title ##", [{ level: 2, text: "Title ##" }]],
    [
      "links and HTML stay",
      "## [see](http://x.y/a_b) <b>x</b>",
      [{ level: 2, text: "[see](http://x.y/ab) <b>x</b>" }],
    ],
    ["only white space gives empty text", "##  ", [{ level: 2, text: "" }]],
    ["only marks give empty text", "## **", [{ level: 2, text: "" }]],
    ["marks are removed before trimming", "## * spaced *", [{ level: 2, text: "spaced" }]],
    ["indented heading not listed", "  ## Indented", []],
    ["marks alone not listed", "##", []],
    ["a line separator inside the text stops the match", "## a\u2028b", []],
    ["a CR inside the text stops the match", "## a\rb", []],
  ])("%s", (_case, line, expected) => {
    expect(extractToc(line)).toEqual(expected.map((entry) => ({ ...entry, line: 0 })));
  });
});

describe("extractToc on documents", () => {
  it("is empty for the empty text", () => {
    expect(extractToc("")).toEqual([]);
  });

  it("numbers lines from zero and lists headings inside fenced code", () => {
    const text = [
      "# Title",
      "",
      "## Install",
      "```sh",
      "# comment",
      "## step",
      "```",
      "Setext",
      "------",
      "> ## quoted",
      "- ## in list",
      "#### Last",
    ].join("\n");
    expect(extractToc(text)).toEqual([
      { level: 2, text: "Install", line: 2 },
      { level: 2, text: "step", line: 5 },
      { level: 4, text: "Last", line: 11 },
    ]);
  });

  it("lists the headings of a CRLF document with their line numbers", () => {
    const text = "# Judul\r\n\r\n## Bagian satu\r\nteks\r\n### Sub **bagian**\r\n";
    expect(extractToc(text)).toEqual([
      { level: 2, text: "Bagian satu", line: 2 },
      { level: 3, text: "Sub bagian", line: 4 },
    ]);
  });

  it("drops only one CR at the end of a line", () => {
    expect(extractToc("## a\r\r\n## b\r")).toEqual([{ level: 2, text: "b", line: 1 }]);
  });

  it("handles a heading on the last line and a trailing LF", () => {
    expect(extractToc("text\n## End")).toEqual([{ level: 2, text: "End", line: 1 }]);
    expect(extractToc("text\n## End\n")).toEqual([{ level: 2, text: "End", line: 1 }]);
  });

  it("never throws, and every entry's line starts with its number signs", () => {
    const textArbitrary = fc
      .array(
        fc.constantFrom(
          "#",
          "##",
          " ",
          "\t",
          "\n",
          "\r",
          "\r\n",
          "a",
          "*",
          "_",
          "\u2028",
          "\u00a0",
          "😀",
        ),
        {
          maxLength: 40,
        },
      )
      .map((pieces) => pieces.join(""));
    fc.assert(
      fc.property(textArbitrary, (text) => {
        const lines = text.split("\n");
        let previous = -1;
        for (const entry of extractToc(text)) {
          expect(entry.line).toBeGreaterThan(previous);
          previous = entry.line;
          expect(entry.line).toBeLessThan(lines.length);
          const source = lines[entry.line];
          const marks = "#".repeat(entry.level);
          expect(source.startsWith(marks)).toBe(true);
          expect(source.charAt(entry.level)).not.toBe("#");
          expect(entry.text).toBe(entry.text.trim());
          expect(entry.text).not.toMatch(/[*_~`]/);
        }
      }),
      { numRuns: 400 },
    );
  });
});

describe("tocScrollOffset", () => {
  it.each([
    [0, 0],
    [1, 0],
    [2, 0],
    [3, 24],
    [10, 192],
  ])("line %i scrolls to %i", (line, offset) => {
    expect(tocScrollOffset(line)).toBe(offset);
  });
});
