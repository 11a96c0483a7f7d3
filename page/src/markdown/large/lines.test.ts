import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { countLines, LineWalker } from "./lines";

// Where each line starts, by the parser's line ends.
function lineStarts(text: string): number[] {
  const starts = [0];
  for (const end of text.matchAll(/\r\n|\r|\n/g)) starts.push(end.index + end[0].length);
  return starts;
}

describe("LineWalker", () => {
  it("finds every line's start for any mix of line ends, walked in any steps", () => {
    const text = fc
      .array(fc.constantFrom("a", "b", "\n", "\r", "\r\n"), { maxLength: 30 })
      .map((parts) => parts.join(""));
    const steps = fc.array(fc.integer({ min: 0, max: 4 }), { minLength: 1, maxLength: 12 });
    fc.assert(
      fc.property(text, steps, (t, s) => {
        const starts = lineStarts(t);
        const walker = new LineWalker(t);
        let wanted = 1;
        for (const step of s) {
          wanted += step;
          const reached = Math.min(wanted, starts.length);
          expect(walker.advanceTo(wanted)).toBe(starts[reached - 1]);
          expect(walker.line).toBe(reached);
        }
      }),
      { numRuns: 1000 },
    );
  });

  it.each([
    ["", 0],
    ["a", 1],
    ["a\n", 1],
    ["a\r\nb", 2],
    ["a\r\rb\n", 3],
    ["\n\n", 2],
  ])("counts the lines of %j as %i", (text, lines) => {
    expect(countLines(text)).toBe(lines);
  });
});
