import { describe, expect, it } from "vitest";
import { UNMEASURED_ROWS, listParts, visibleRange } from "./listWindow";

describe("visibleRange", () => {
  const view = { count: 1000, rowHeight: 20, viewTop: 0, viewHeight: 100, overscan: 2 };

  it.each([
    ["at the top", { viewTop: 0 }, { first: 0, end: 7 }],
    ["in the middle", { viewTop: 2000 }, { first: 98, end: 107 }],
    ["between rows", { viewTop: 2010 }, { first: 98, end: 108 }],
    ["at the bottom", { viewTop: 19_900 }, { first: 993, end: 1000 }],
    ["past the end", { viewTop: 50_000 }, { first: 1000, end: 1000 }],
    ["above the rows", { viewTop: -300 }, { first: 0, end: 0 }],
    ["rows starting inside the view", { viewTop: -50 }, { first: 0, end: 5 }],
    ["a short list", { count: 3 }, { first: 0, end: 3 }],
  ])("%s", (_, change, expected) => {
    expect(visibleRange({ ...view, ...change })).toEqual(expected);
  });

  it.each([
    ["no row measured", { rowHeight: 0 }],
    ["no view yet", { viewHeight: 0 }],
  ])("shows the first rows while %s", (_, change) => {
    expect(visibleRange({ ...view, ...change })).toEqual({ first: 0, end: UNMEASURED_ROWS });
    expect(visibleRange({ ...view, ...change, count: 5 })).toEqual({ first: 0, end: 5 });
  });
});

describe("listParts", () => {
  it.each([
    ["the whole list", [4, 0, 4, null], [{ row: 0 }, { row: 1 }, { row: 2 }, { row: 3 }]],
    ["a window in the middle", [10, 4, 6, null], [{ gap: 4 }, { row: 4 }, { row: 5 }, { gap: 4 }]],
    [
      "a kept row above",
      [10, 6, 8, 1],
      [{ gap: 1 }, { row: 1 }, { gap: 4 }, { row: 6 }, { row: 7 }, { gap: 2 }],
    ],
    ["a kept row below", [10, 0, 2, 9], [{ row: 0 }, { row: 1 }, { gap: 7 }, { row: 9 }]],
    ["a kept row inside the window", [10, 0, 2, 1], [{ row: 0 }, { row: 1 }, { gap: 8 }]],
    [
      "a kept row right after the window",
      [10, 0, 2, 2],
      [{ row: 0 }, { row: 1 }, { row: 2 }, { gap: 7 }],
    ],
    ["a kept row that no longer exists", [3, 0, 1, 7], [{ row: 0 }, { gap: 2 }]],
    ["an empty list", [0, 0, 0, null], []],
  ] as const)("%s", (_, [count, first, end, kept], expected) => {
    expect(listParts(count, first, end, kept)).toEqual(expected);
  });

  it("accounts for every row exactly once", () => {
    const parts = listParts(100_000, 40_000, 40_050, 3);
    const covered = parts.reduce((sum, part) => sum + ("gap" in part ? part.gap : 1), 0);
    expect(covered).toBe(100_000);
  });
});
