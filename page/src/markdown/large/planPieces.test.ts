import { describe, expect, it } from "vitest";
import {
  helperShare,
  longestRenderedLine,
  planPieces,
  tooLongToRender,
  type PieceSizes,
} from "./planPieces";

const everyCut: PieceSizes = { firstPieceSize: 1, largestPieceSize: 1 };

describe("planPieces", () => {
  it("orders the pieces as the renderer needs them: definitions before their first use", () => {
    const text = "[a] [^n]\n\npara\n\nmore\n\n[^n]: note\n\n[a]: /a\n";
    const plan = planPieces(text, everyCut);
    expect(plan.entries.map((entry) => entry.piece.text.trim())).toEqual([
      "[a] [^n]",
      "para",
      "more",
      "[^n]: note",
      "[a]: /a",
    ]);
    expect(plan.needs(0).sort()).toEqual([3, 4]);
    expect(plan.needs(1)).toEqual([]);
    expect(plan.parseOrder.slice(0, 3).sort()).toEqual([0, 3, 4]);
    expect([...plan.parseOrder].sort()).toEqual([0, 1, 2, 3, 4]);
  });

  it.each([
    ["nothing", "a\n\nb\n\nc\n\nd\n\ne\n", [0, 1, 2, 3, 4], [2, 4]],
    [
      "two definitions",
      "[a] [^n]\n\nb\n\nc\n\nd\n\n[^n]: note\n\n[a]: /a\n",
      [5, 4, 0, 1, 2, 3],
      [2],
    ],
  ])(
    "gives a helper every other piece of that order after the first piece and what it needs: %s",
    (_case, text, order, share) => {
      const plan = planPieces(text, everyCut);
      expect(plan.parseOrder).toEqual(order);
      expect([...helperShare(plan)]).toEqual(share);
    },
  );

  it("deals the pieces after the first group among several helpers alone", () => {
    const plan = planPieces("a\n\nb\n\nc\n\nd\n\ne\n\nf\n\ng\n\nh\n\ni\n", everyCut);
    expect(plan.parseOrder).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8]);
    expect([0, 1, 2].map((slot) => [...helperShare(plan, slot, 3)])).toEqual([
      [1, 4, 7],
      [2, 5, 8],
      [3, 6],
    ]);
  });

  it("refuses a document holding a line too long to render, and only such a document", () => {
    const line = "kata **tebal** dan `kode` ".repeat(longestRenderedLine / 20);
    expect(() => planPieces(line)).toThrow(tooLongToRender);
    expect(() => planPieces(`# Judul\n\n${line}\n\nakhir\n`)).toThrow(tooLongToRender);
    const paragraphs = "kata **tebal** dan `kode`\n\n".repeat(longestRenderedLine / 10);
    expect(paragraphs.length).toBeGreaterThan(2 * longestRenderedLine);
    expect(planPieces(paragraphs).entries.length).toBeGreaterThan(40);
    // A run of definitions is one long block of short lines.
    const definitions = Array.from({ length: 30_000 }, (_, i) => `[ref-${i}]: /r/${i} "t"\n`).join(
      "",
    );
    expect(definitions.length).toBeGreaterThan(longestRenderedLine);
    expect(() => planPieces(`[ref-1]\n\n${definitions}`)).not.toThrow();
  }, 60_000);
});
