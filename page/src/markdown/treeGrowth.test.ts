import type { Nodes } from "mdast";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { defaultHandlers, toHast, type Handler } from "mdast-util-to-hast";
import { gfm } from "micromark-extension-gfm";
import { visit } from "unist-util-visit";
import { describe, expect, it } from "vitest";
import { piecewiseParts } from "./testSupport/sameAsWhole";

// Whether turning the Markdown tree into HTML's tree grows with the tree, for
// documents that are one long list or many footnotes. Work is counted, not
// timed: every node converted, every item read out of a list's children and
// every element Array#indexOf looks at during the conversion. Doubling the document should
// double it.

// The elements Array#indexOf looks at while `run` runs.
function indexOfWork(run: () => void): number {
  let work = 0;
  const { indexOf } = Array.prototype;
  Array.prototype.indexOf = function (this: unknown[], ...parameters: [unknown, number?]) {
    const at = indexOf.apply(this, parameters);
    work += at === -1 ? this.length : at + 1;
    return at;
  };
  try {
    run();
  } finally {
    Array.prototype.indexOf = indexOf;
  }
  return work;
}

function conversionWork(text: string): number {
  const tree = fromMarkdown(text, { extensions: [gfm()], mdastExtensions: [gfmFromMarkdown()] });
  let work = 0;
  visit(tree, "list", (list) => {
    list.children = new Proxy(list.children, {
      get(target, key, receiver) {
        if (typeof key === "string" && /^\d+$/.test(key)) work += 1;
        return Reflect.get(target, key, receiver) as unknown;
      },
    });
  });
  const counted = (handle: Handler): Handler =>
    function (state, node, parent) {
      work += 1;
      return handle(state, node, parent);
    };
  const handlers = Object.fromEntries(
    Object.entries(defaultHandlers).map(([type, handle]) => [type, counted(handle as Handler)]),
  );
  const scanned = indexOfWork(() => toHast(tree as Nodes, { handlers }));
  return work + scanned;
}

const lines = (count: number, line: (index: number) => string) =>
  Array.from({ length: count }, (_, index) => line(index)).join("\n") + "\n";

describe("the conversion's work on one big block", () => {
  it.each([
    ["a tight list", (count: number) => lines(count, (index) => `- item ${index}`)],
    [
      "many footnotes, each referenced twice",
      (count: number) =>
        lines(count, (index) => `a [^${index}] b [^${index}]\n`) +
        "\n" +
        lines(count, (index) => `[^${index}]: note ${index}`),
    ],
  ])("%s grows with the text", (_name, shape) => {
    const small = conversionWork(shape(500));
    const large = conversionWork(shape(1000));
    expect(large / small).toBeLessThanOrEqual(2.2);
  });
});

// Pieces parsed by a helper come with their footnote calls to be numbered as
// the render worker puts them in order.
describe("numbering the footnotes of pieces parsed elsewhere", () => {
  function numberingWork(notes: number): number {
    const text =
      lines(notes, (index) => `# Part ${index}\n\na [^${index}] b [^${index}]\n`) +
      "\n" +
      lines(notes, (index) => `[^${index}]: note ${index}`);
    return indexOfWork(() => {
      piecewiseParts(text, { firstPieceSize: 256, largestPieceSize: 1024 }, 1);
    });
  }

  // Renders 3,000 pieces' worth of text through a helper: slow for a unit test.
  it("grows with the number of footnotes", () => {
    expect(numberingWork(2000)).toBeLessThanOrEqual(2.2 * numberingWork(1000));
  }, 60_000);
});
