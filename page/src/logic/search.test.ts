import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  displayPosition,
  findMatches,
  lowerText,
  matchScrollOffset,
  nextIndex,
  previousIndex,
} from "./search";

describe("findMatches", () => {
  it.each([
    ["overlapping matches", "aaaa", "aa", [0, 1, 2]],
    ["a single space counts every space", "a b  c d", " ", [1, 3, 4, 6]],
    ["letter case is ignored", "Quill QUILL quill", "qUiLl", [0, 6, 12]],
    ["markup counts", "[link](http://x) `code`", "`", [17, 22]],
    ["empty query", "text", "", []],
    ["empty text", "", "a", []],
    ["no hit", "text", "z", []],
    ["the query is taken with its spaces", "a b ab", "a b", [0]],
  ])("%s", (_case, text, query, expected) => {
    expect(findMatches(lowerText(text), query)).toEqual(expected);
  });

  it("counts offsets in the lowered text where lower-casing lengthens a character", () => {
    // U+0130 lowers to two code units, pushing every later offset one further on.
    expect(lowerText("\u0130x")).toBe("i\u0307x");
    expect(findMatches(lowerText("\u0130x x"), "x")).toEqual([2, 4]);
  });

  it("offsets increase, lie inside the lowered text and really match", () => {
    const textArbitrary = fc
      .array(fc.constantFrom("a", "A", "b", " ", "\n", "\u0130", "ß"), { maxLength: 30 })
      .map((pieces) => pieces.join(""));
    const queryArbitrary = fc
      .array(fc.constantFrom("a", "A", "b", " ", "i"), { minLength: 1, maxLength: 3 })
      .map((pieces) => pieces.join(""));
    fc.assert(
      fc.property(textArbitrary, queryArbitrary, (text, query) => {
        const lowered = lowerText(text);
        const loweredQuery = query.toLowerCase();
        const offsets = findMatches(lowered, query);
        offsets.forEach((offset, i) => {
          if (i > 0) expect(offset).toBeGreaterThan(offsets[i - 1]);
          expect(offset).toBeGreaterThanOrEqual(0);
          expect(offset + loweredQuery.length).toBeLessThanOrEqual(lowered.length);
          expect(lowered.startsWith(loweredQuery, offset)).toBe(true);
        });
        let expectedCount = 0;
        for (let at = 0; at < lowered.length; at += 1) {
          if (lowered.startsWith(loweredQuery, at)) expectedCount += 1;
        }
        expect(offsets.length).toBe(expectedCount);
      }),
      { numRuns: 400 },
    );
  });
});

describe("match position and stepping", () => {
  it.each([
    // index, count, shown position, next, previous
    [0, 3, 1, 1, 2],
    [1, 3, 2, 2, 0],
    [2, 3, 3, 0, 1],
    [7, 3, 2, 2, 0],
    [0, 1, 1, 0, 0],
    [5, 1, 1, 0, 0],
    [0, 0, 0, 0, 0],
    [4, 0, 0, 4, 4],
  ])("index %i of %i shows %i, next %i, previous %i", (index, count, shown, next, previous) => {
    expect(displayPosition(index, count)).toBe(shown);
    expect(nextIndex(index, count)).toBe(next);
    expect(previousIndex(index, count)).toBe(previous);
  });

  it("the first step after typing goes to the second match, wrapping back to the first", () => {
    const steps = [nextIndex(0, 3), nextIndex(nextIndex(0, 3), 3), nextIndex(2, 3)];
    expect(steps.map((index) => displayPosition(index, 3))).toEqual([2, 3, 1]);
  });
});

describe("matchScrollOffset", () => {
  const tenLines = Array.from({ length: 10 }, (_, i) => `line ${i + 1}`).join("\n");
  const startOfLine = (line: number) =>
    tenLines
      .split("\n")
      .slice(0, line - 1)
      .join("\n").length + (line > 1 ? 1 : 0);

  it.each([
    [1, 0],
    [2, 0],
    [3, 0],
    [4, 0],
    [5, 24],
    [10, 144],
  ])("a match on line %i scrolls to %i", (line, expected) => {
    expect(matchScrollOffset(tenLines, startOfLine(line))).toBe(expected);
    expect(matchScrollOffset(tenLines, startOfLine(line) + 3)).toBe(expected);
  });

  it.each([
    ["a negative offset counts as the start", -5, 0],
    ["an offset past the end counts all line breaks", 10_000, 144],
  ])("%s", (_case, offset, expected) => {
    expect(matchScrollOffset(tenLines, offset)).toBe(expected);
  });

  it("uses the lowered offset unchanged on the original text", () => {
    // Six U+0130 on the first line shift the lowered offset of "z" by six, past the LFs below it.
    const text = "\u0130".repeat(6) + "\nz" + "\n".repeat(6) + "end";
    const [offset] = findMatches(lowerText(text), "z");
    expect(offset).toBe(13);
    expect(text.charAt(offset)).toBe("\n");
    expect(matchScrollOffset(text, offset)).toBe((7 - 4) * 24);
  });
});
