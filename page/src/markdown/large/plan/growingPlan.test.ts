import { describe, expect, it, vi } from "vitest";
import { readBlockPass } from "../parse";
import { findCutPoints } from "./blockCuts";
import { PiecePlan, StretchPieces } from "./growingPlan";
import { longestRenderedLine, textToPlan, tooLongToRender } from "./textToPlan";
import type { PieceSizes } from "./splitIntoPieces";

// Counted, to see how much of the text each block pass reads.
vi.mock("../parse", async (importOriginal) => {
  const parse = await importOriginal<typeof import("../parse")>();
  return { ...parse, readBlockPass: vi.fn(parse.readBlockPass) };
});

const everyCut: PieceSizes = { firstPieceSize: 1, largestPieceSize: 1 };
const texts = (plan: PiecePlan) => plan.entries.map((entry) => entry.piece.text.trim());

describe("PiecePlan", () => {
  it("finds where each label may be defined and which pieces a piece needs first", () => {
    const text = "[a] [^n]\n\npara\n\nmore\n\n[^n]: note\n\n[a]: /a\n";
    const plan = new PiecePlan(text, everyCut);
    expect(plan.hasPiece(4)).toBe(true);
    expect(plan.hasPiece(5)).toBe(false);
    expect(texts(plan)).toEqual(["[a] [^n]", "para", "more", "[^n]: note", "[a]: /a"]);
    expect(plan.needs(0).sort()).toEqual([3, 4]);
    expect(plan.needs(1)).toEqual([]);
    expect(plan.reachOf(0)).toBe(text.indexOf("[a]:"));
    expect(plan.reachOf(1)).toBe(-1);
    expect([...plan.definers("links", "A")]).toEqual([4]);
    expect(plan.mayBeDefined("footnotes", "N")).toBe(true);
    expect(plan.mayBeDefined("links", "PARA")).toBe(false);
    expect(plan.firstLabels(plan.entries[0])).toEqual({ links: ["A"], footnotes: ["N"] });
    // A piece that may define a label itself is not told of it.
    expect(plan.firstLabels(plan.entries[4])).toEqual({ links: [], footnotes: [] });
  });

  it("plans only as far as it is asked to, a stretch of the block pass at a time", () => {
    const text = Array.from({ length: 8_000 }, (_, n) => `paragraph ${n}\n\n`).join("");
    const plan = new PiecePlan(text, everyCut);
    expect(plan.hasPiece(0)).toBe(true);
    expect(plan.complete).toBe(false);
    expect(plan.covers(text.length - 1)).toBe(false);
    expect(plan.readTo).toBeLessThan(text.length * 0.6);
    expect(plan.pieceAt(text.length - 1)).toBe(7_999);
    expect(plan.complete).toBe(true);
    expect(plan.entries.map((entry) => entry.start)).toEqual([0, ...findCutPoints(text)]);
  }, 30_000);

  it("ends a piece where another worker starts, and takes that worker's cuts from there", () => {
    const text = Array.from({ length: 12 }, (_, n) => `# part ${n}\n\ntext ${n}\n\n`).join("");
    const sizes = { firstPieceSize: 10, largestPieceSize: 30 };
    const ends = [text.indexOf("# part 4"), text.indexOf("# part 9")];
    const expected = new PiecePlan(text, sizes, ends);
    expected.hasPiece(Infinity);

    const plan = new PiecePlan(text, sizes, ends);
    const stretch = text.slice(ends[0], ends[1]);
    const cuts = findCutPoints(stretch).map((cut) => cut + ends[0]);
    // Offered twice: a worker cannot make the plan take its cuts again.
    plan.offer(ends[0], [...cuts, ends[1]], false, 1);
    plan.hasPiece(Infinity);
    expect(plan.entries).toEqual(expected.entries);
    const helped = plan.entries.filter((_, index) => plan.parser(index) === 1);
    expect(helped.map((entry) => entry.start)).toEqual(
      new StretchPieces(stretch, ends[0], sizes, ends)
        .take(
          [...cuts, ends[1]].map((cut) => cut - ends[0]),
          false,
        )
        .map((entry) => entry.start),
    );
    expect(helped.length).toBeGreaterThan(1);
    expect(helped.every((entry) => entry.start >= ends[0] && entry.start < ends[1])).toBe(true);
  });

  it("reads on itself from a worker's start that turns out to be no cut", () => {
    const text = "# a\n\n```\n\n# not a heading\n\n```\n\n# b\n\nend\n";
    const guess = text.indexOf("# not");
    const plan = new PiecePlan(text, everyCut, [guess]);
    plan.offer(guess, [text.indexOf("```\n\n# b")], false, 0);
    plan.hasPiece(Infinity);
    expect(texts(plan)).toEqual(["# a", "```\n\n# not a heading\n\n```", "# b", "end"]);
    expect(plan.entries.map((_, index) => plan.parser(index))).toEqual([
      undefined,
      undefined,
      undefined,
      undefined,
    ]);
  });

  // A block longer than a read has no cut until it ends; reading it again at
  // twice the length each time read it about three times over.
  it.each([
    ["a table", "| a | b |\n| - | - |\n", (n: number) => `| cell ${n} | [x](/${n}) |\n`],
    ["a list", "", (n: number) => `- item ${n}\n`],
    ["a quote", "", (n: number) => (n % 5 === 4 ? ">\n" : `> line ${n}\n`)],
    ["a paragraph", "", (n: number) => `word ${n} [link](/${n})\n`],
  ])(
    "reads %s longer than a read once, and parses it from that read",
    (_name, head, line) => {
      const block = head + Array.from({ length: 30_000 }, (_, n) => line(n)).join("");
      const text = `# Title\n\n${block}\n# End\n`;
      expect(block.length).toBeGreaterThan(256 * 1024);
      const plan = new PiecePlan(text, { firstPieceSize: 4096, largestPieceSize: 24576 });
      const reads = vi.mocked(readBlockPass);
      reads.mockClear();
      // The title is parsed, and its read let go, before the plan reads on.
      plan.hasPiece(0);
      plan.takeRead(0);
      plan.hasPiece(Infinity);
      const read = reads.mock.calls.reduce((sum, [stretch]) => sum + stretch.length, 0);
      expect(read).toBeLessThan(text.length * 1.1);
      const blockPiece = plan.pieceAt(text.indexOf(block));
      expect(plan.entries[blockPiece].piece.text.trim()).toBe(block.trim());
      expect(plan.takeRead(blockPiece)?.pieces).toContain(blockPiece);
    },
    60_000,
  );

  it("refuses a document holding a line too long to render, and only such a document", () => {
    const line = "kata **tebal** dan `kode` ".repeat(longestRenderedLine / 20);
    expect(() => textToPlan(line)).toThrow(tooLongToRender);
    expect(() => textToPlan(`# Judul\n\n${line}\n\nakhir\n`)).toThrow(tooLongToRender);
    const paragraphs = "kata **tebal** dan `kode`\n\n".repeat(longestRenderedLine / 10);
    expect(paragraphs.length).toBeGreaterThan(2 * longestRenderedLine);
    const plan = new PiecePlan(textToPlan(paragraphs), {
      firstPieceSize: 4096,
      largestPieceSize: 24576,
    });
    expect(plan.hasPiece(40)).toBe(true);
    // A run of definitions is one long block of short lines.
    const definitions = Array.from({ length: 30_000 }, (_, i) => `[ref-${i}]: /r/${i} "t"\n`).join(
      "",
    );
    expect(definitions.length).toBeGreaterThan(longestRenderedLine);
    expect(() => textToPlan(`[ref-1]\n\n${definitions}`)).not.toThrow();
  }, 60_000);
});
