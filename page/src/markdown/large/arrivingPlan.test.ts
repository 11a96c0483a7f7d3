import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { generateDocument } from "../../../../bench/generate-document.mjs";
import { loadCommonMark, loadGfm } from "../conformance/conformanceData";
import { ArrivingPlan } from "./arrivingPlan";
import {
  longestRenderedLine,
  planPieces,
  tooLongToRender,
  type PiecePlan,
  type PieceSizes,
} from "./renderPieces";

function planInParts(parts: string[], sizes?: PieceSizes): PiecePlan {
  const plan = new ArrivingPlan(sizes);
  for (const part of parts) plan.add(part);
  return plan.finish();
}

// Everything the renderer reads from a plan.
function outline(plan: PiecePlan) {
  return {
    entries: plan.entries.map(({ piece, candidates }) => ({ piece, candidates })),
    needs: plan.entries.map((_, index) => plan.needs(index)),
    parseOrder: plan.parseOrder,
    firstSeeds: plan.entries.map((entry) => plan.firstSeeds(entry)),
  };
}

// Cuts `text` at the given positions (taken modulo its length, in order).
function cutAt(text: string, positions: number[]): string[] {
  const at = [...new Set(positions.map((p) => (text.length ? p % (text.length + 1) : 0)))].sort(
    (a, b) => a - b,
  );
  return [0, ...at].map((from, i) => text.slice(from, at[i] ?? text.length));
}

const conformanceTexts = [...loadCommonMark(), ...loadGfm()].map((example) => example.markdown);

describe("ArrivingPlan", () => {
  it("plans every conformance example as the whole text is planned, however it arrives", () => {
    const everyCut = { firstPieceSize: 1, largestPieceSize: 1 };
    let pieces = 0;
    for (const text of conformanceTexts) {
      const whole = outline(planPieces(text, everyCut));
      pieces += whole.entries.length;
      for (const partSize of [1, 5]) {
        const parts = Array.from({ length: Math.ceil(text.length / partSize) }, (_, i) =>
          text.slice(i * partSize, (i + 1) * partSize),
        );
        expect(outline(planInParts(parts, everyCut)), text).toEqual(whole);
      }
    }
    expect(pieces).toBeGreaterThan(conformanceTexts.length);
  });

  it("matches the whole-text plan for random cuts through line ends, CR LF pairs and a byte-order mark", () => {
    const line = fc.constantFrom(
      "",
      "para",
      "\uFEFFbom",
      "[a]: /a",
      "[^n]: note",
      "see [a] and [^n]",
      "```",
      "~~~js",
      "  - item",
      "- item",
      "<!--",
      "-->",
      "> [b]: /b",
      "    code",
    );
    const ending = fc.constantFrom("\n", "\r\n", "\r");
    const text = fc
      .array(fc.tuple(line, ending), { maxLength: 40 })
      .map((lines) => lines.map(([l, e]) => l + e).join(""));
    fc.assert(
      fc.property(fc.boolean(), text, fc.array(fc.nat(), { maxLength: 12 }), (bom, body, cuts) => {
        const whole = (bom ? "\uFEFF" : "") + body;
        const sizes = { firstPieceSize: 1, largestPieceSize: 8 };
        expect(outline(planInParts(cutAt(whole, cuts), sizes))).toEqual(
          outline(planPieces(whole, sizes)),
        );
      }),
      { numRuns: 500 },
    );
  });

  it("plans a generated document sent in chunks as the whole text is planned", () => {
    const text = generateDocument({ size: 300_000, seed: 7 });
    const parts = Array.from({ length: Math.ceil(text.length / 65_536) }, (_, i) =>
      text.slice(i * 65_536, (i + 1) * 65_536),
    );
    expect(outline(planInParts(parts))).toEqual(outline(planPieces(text)));
  });

  it("refuses a line too long to render, wherever it lies, and gives up on it as it arrives", () => {
    const long = "x".repeat(longestRenderedLine + 1);
    for (const text of [long, `# a\n\n${long}\n\nb\n`, `a\n\n${long}`]) {
      expect(() => planPieces(text)).toThrow(tooLongToRender);
      expect(() => planInParts(cutAt(text, [3, 70_000, 300_000]))).toThrow(tooLongToRender);
    }
    const justFits = `a\n\n${"x".repeat(longestRenderedLine)}\n`;
    expect(() => planInParts([justFits])).not.toThrow();
  });
});
