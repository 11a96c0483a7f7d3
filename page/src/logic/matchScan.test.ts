import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { forAbout, LoweredText, MatchScan } from "./matchScan";
import { findMatches, lowerText } from "./search";

// Scans stretch by stretch, one stretch per call, as the page does between frames.
function scanInSteps(text: string, query: string, stretchChars: number) {
  const scan = new MatchScan(new LoweredText(text, stretchChars), query);
  const seen: number[] = [];
  let calls = 0;
  while (!scan.advance(() => true)) {
    seen.push(scan.offsets.length);
    calls += 1;
    if (calls > text.length + 1) throw new Error("the scan made no progress");
  }
  return { offsets: [...scan.offsets], calls, seen };
}

describe("MatchScan", () => {
  it.each([
    ["overlapping matches across many stretches", "aaaa\naaaa\naaaa\n", "aa", 2],
    ["letter case is ignored", "Quill\nQUILL\nquill", "qUiLl", 1],
    ["a final sigma at the end of a stretch", "ΟΔΟΣ\nΟΔΟΣ ΟΔΟΣ\n", "ς", 3],
    ["a capital letter that lowers to two characters", "\u0130x\n\u0130x\nx", "x", 2],
    ["a query of several lines", "ab\ncd\nab\ncd", "b\nc", 1],
    ["a line longer than a stretch", "x".repeat(50) + "\nyx", "x", 8],
    ["no hit", "text\ntext", "z", 2],
    ["empty text", "", "a", 1],
  ])("%s gives the matches of the whole text", (_case, text, query, stretchChars) => {
    expect(scanInSteps(text, query, stretchChars).offsets).toEqual(
      findMatches(lowerText(text), query),
    );
  });

  it("an empty query is complete with no matches", () => {
    const scan = new MatchScan(new LoweredText("some text"), "");
    expect(scan.complete).toBe(true);
    expect(scan.advance(() => false)).toBe(true);
    expect(scan.offsets).toEqual([]);
  });

  it("answers the first matches before the rest of the text is read", () => {
    const text = "match\n" + "filler line\n".repeat(20) + "match\n";
    const { seen, offsets } = scanInSteps(text, "match", 12);
    expect(seen[0]).toBe(1);
    expect(offsets).toEqual([0, text.length - 6]);
  });

  it("finishes at once whatever stretches are left", () => {
    const scan = new MatchScan(new LoweredText("a\n".repeat(100), 4), "a");
    scan.advance(() => true);
    expect(scan.complete).toBe(false);
    expect(scan.finish()).toHaveLength(100);
    expect(scan.complete).toBe(true);
  });

  it("a text lowered ahead a stretch per call gives the same matches", () => {
    const text = "Alpha\nbeta\nALPHA\n";
    const lowered = new LoweredText(text, 3);
    let calls = 0;
    while (!lowered.lowerAhead(() => true)) calls += 1;
    expect(calls).toBe(3);
    expect(lowered.lowerAhead(() => true)).toBe(true);
    expect(lowered.whole()).toBe(lowerText(text));
    expect(new MatchScan(lowered, "alpha").finish()).toEqual(findMatches(lowerText(text), "alpha"));
  });

  it.each([
    ["a letter", "Alpha\nbeta\nALPHA\n", "A"],
    ["a capital letter that lowers to two characters", "\u0130x\nix\n", "i"],
    ["no hit", "text\ntext", "z"],
  ])("a one-unit query knows its total once the text is lowered: %s", (_case, text, query) => {
    const lowered = new LoweredText(text, 3);
    const scan = new MatchScan(lowered, query);
    expect(scan.total).toBeUndefined();
    lowered.lowerAhead(() => false);
    const matches = findMatches(lowerText(text), query.toLowerCase());
    expect(scan.total).toBe(matches.length);
    expect(scan.complete).toBe(false);
    expect(scan.finish()).toEqual(matches);
  });

  it("a longer query knows its total only once it is scanned", () => {
    const lowered = new LoweredText("ab\nab\n", 3);
    lowered.lowerAhead(() => false);
    const scan = new MatchScan(lowered, "ab");
    expect(scan.total).toBeUndefined();
    scan.finish();
    expect(scan.total).toBe(2);
  });

  it("queries sharing one lowered text each get their own matches", () => {
    const lowered = new LoweredText("Alpha\nbeta\nALPHA\n", 3);
    const first = new MatchScan(lowered, "alpha");
    first.advance(() => true);
    const second = new MatchScan(lowered, "beta");
    expect(second.finish()).toEqual([6]);
    expect(first.finish()).toEqual([0, 11]);
  });

  it("stretch by stretch equals the whole text for any text and stretch size", () => {
    const text = fc
      .array(fc.constantFrom("a", "A", "b", " ", "\n", "\u0130", "Σ", "σ", "ß"), {
        maxLength: 40,
      })
      .map((pieces) => pieces.join(""));
    const query = fc
      .array(fc.constantFrom("a", "b", " ", "i", "σ", "ς", "\n"), { minLength: 1, maxLength: 3 })
      .map((pieces) => pieces.join(""));
    fc.assert(
      fc.property(text, query, fc.integer({ min: 1, max: 8 }), (t, q, stretchChars) => {
        expect(scanInSteps(t, q, stretchChars).offsets).toEqual(findMatches(lowerText(t), q));
      }),
      { numRuns: 500 },
    );
  });
});

describe("forAbout", () => {
  it("says enough once the time has passed", () => {
    let now = 100;
    const enough = forAbout(5, () => now);
    expect(enough()).toBe(false);
    now = 104.9;
    expect(enough()).toBe(false);
    now = 105;
    expect(enough()).toBe(true);
  });
});
