// @vitest-environment jsdom
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { renderDocument } from "../markdown/testSupport/renderInDom";
import { welcomeDocument } from "../markdown/testSupport/welcomeDocument";
import { placeOfSource, shownOccurrences } from "./locate";
import { renderedBlocks } from "./renderedTrees";
import { wholeDocument } from "./shownDocument";
import { sourceBlocks } from "./sourceBlocks";

const allConstructs = fs.readFileSync(
  path.resolve(
    path.dirname(fileURLToPath(import.meta.url)),
    "../../../tests/e2e/fixtures/all-constructs.md",
  ),
  "utf8",
);

const TAGS: Record<string, RegExp> = {
  heading: /^H[1-6]$/,
  paragraph: /^P$/,
  code: /^PRE$/,
  blockquote: /^BLOCKQUOTE$/,
  list: /^[OU]L$/,
  table: /^TABLE$/,
  thematicBreak: /^HR$/,
};

describe("sourceBlocks", () => {
  it.each([
    ["the welcome document", welcomeDocument()],
    ["every construct", allConstructs],
  ])("finds the rendered element of each block of %s", (_, text) => {
    const body = renderDocument(text);
    const blocks = sourceBlocks(text);
    const shown = blocks.filter((block) => block.element !== undefined);
    expect(shown.length).toBeGreaterThan(5);
    for (const block of shown) {
      const element = body.children[block.element!];
      expect(element?.tagName, `${block.kind} at ${block.start}`).toMatch(TAGS[block.kind]);
    }
    // After the document's own blocks only the footnote section may follow.
    expect([...body.children].slice(shown.length).map((element) => element.tagName)).toEqual(
      text.includes("[^") ? ["SECTION"] : [],
    );
  });

  it.each([
    ["CR LF", welcomeDocument()],
    ["LF", allConstructs],
    ["CR", "# One\r\rtwo\r\r```\rthree\r```\r"],
  ])("takes the same blocks from the tree the renderer parsed, with %s line ends", (_, text) => {
    renderDocument(text);
    expect(renderedBlocks(text)).toEqual(sourceBlocks(text));
  });

  it("gives definitions, footnote definitions and HTML no element", () => {
    const text =
      "<div>\nraw\n</div>\n\n[ref]: https://example.com\n\n[^Note-A]: text\n\npara[^Note-A]\n";
    expect(
      sourceBlocks(text).map(({ kind, element, footnoteId }) => ({ kind, element, footnoteId })),
    ).toEqual([
      { kind: "html", element: undefined, footnoteId: undefined },
      { kind: "definition", element: undefined, footnoteId: undefined },
      { kind: "footnoteDefinition", element: undefined, footnoteId: "user-content-fn-note-a" },
      { kind: "paragraph", element: 0, footnoteId: undefined },
    ]);
  });
});

describe("placeOfSource", () => {
  const text = [
    "# Title",
    "",
    "First *kompas* and [a kompas link](https://kompas.example) then kompas.",
    "",
    "```",
    "## not a heading, kompas",
    "```",
    "",
    "Note[^n].",
    "",
    "[^n]: The kompas note.",
  ].join("\n");
  const hits = [...text.matchAll(/kompas/g)].map((match) => match.index);

  function placeOf(hit: number) {
    const body = renderDocument(text);
    const place = placeOfSource(wholeDocument(body, text), hit, "Kompas")!();
    return { tag: place?.element.tagName, text: place?.range?.toString(), heading: place?.heading };
  }

  it.each([
    [0, { tag: "P", text: "kompas", heading: false }],
    [1, { tag: "P", text: "kompas", heading: false }],
    // In the link's address, which the view does not show: its block.
    [2, { tag: "P", text: undefined, heading: false }],
    [4, { tag: "PRE", text: "kompas", heading: false }],
    [5, { tag: "LI", text: "kompas", heading: false }],
  ])("match %i shows in its block", (index, expected) => {
    expect(placeOf(hits[index])).toEqual(expected);
  });

  it("picks the occurrence as far into the block as the match is", () => {
    const body = renderDocument(text);
    const place = placeOfSource(wholeDocument(body, text), hits[3], "kompas")!()!;
    const all = shownOccurrences(place.element, "kompas");
    expect(all).toHaveLength(3);
    expect(place.range?.compareBoundaryPoints(Range.START_TO_START, all[2])).toBe(0);
  });

  it("knows a heading", () => {
    const body = renderDocument(text);
    expect(placeOfSource(wholeDocument(body, text), 2, "Title")!()).toMatchObject({
      heading: true,
      element: body.querySelector("h1"),
    });
  });
});

describe("shownOccurrences", () => {
  it("finds matches across elements, overlapping ones and letter case alike", () => {
    const body = renderDocument("Ba*na*na BANANA\n");
    expect(shownOccurrences(body, "ana").map((range) => range.toString())).toEqual([
      "ana",
      "ana",
      "ANA",
      "ANA",
    ]);
  });
});
