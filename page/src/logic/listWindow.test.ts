import { describe, expect, it } from "vitest";
import { UNMEASURED_ROWS, heightsByKind, listParts, rowTops, visibleRange } from "./listWindow";

const even = (count: number, height: number) => rowTops(count, () => height);

describe("visibleRange", () => {
  const view = { tops: even(1000, 20), viewTop: 0, viewHeight: 100, overscan: 2 };

  it.each([
    ["at the top", { viewTop: 0 }, { first: 0, end: 7 }],
    ["in the middle", { viewTop: 2000 }, { first: 98, end: 107 }],
    ["between rows", { viewTop: 2010 }, { first: 98, end: 108 }],
    ["at the bottom", { viewTop: 19_900 }, { first: 993, end: 1000 }],
    ["past the end", { viewTop: 50_000 }, { first: 998, end: 1000 }],
    ["above the rows", { viewTop: -300 }, { first: 0, end: 2 }],
    ["rows starting inside the view", { viewTop: -50 }, { first: 0, end: 5 }],
    ["a short list", { tops: even(3, 20) }, { first: 0, end: 3 }],
  ])("%s", (_, change, expected) => {
    expect(visibleRange({ ...view, ...change })).toEqual(expected);
  });

  it("follows rows of different heights", () => {
    // Ten rows of 10 px, then ten of 40 px: the view from 150 to 250 px
    // holds rows 11 to 13.
    const tops = rowTops(20, (row) => (row < 10 ? 10 : 40));
    expect(visibleRange({ tops, viewTop: 150, viewHeight: 100, overscan: 0 })).toEqual({
      first: 11,
      end: 14,
    });
  });

  it.each([
    ["no row measured", { tops: even(1000, 0) }],
    ["no view yet", { viewHeight: 0 }],
  ])("shows the first rows while %s", (_, change) => {
    expect(visibleRange({ ...view, ...change })).toEqual({ first: 0, end: UNMEASURED_ROWS });
    const short = { ...view, ...change, tops: even(5, "tops" in change ? 0 : 20) };
    expect(visibleRange(short)).toEqual({ first: 0, end: 5 });
  });
});

describe("listParts", () => {
  const tops = even(10, 5);
  it.each([
    ["the whole list", [0, 10, null], Array.from({ length: 10 }, (_, row) => ({ row }))],
    [
      "a window in the middle",
      [4, 6, null],
      [{ gap: 4, height: 20 }, { row: 4 }, { row: 5 }, { gap: 4, height: 20 }],
    ],
    [
      "a kept row above",
      [6, 8, 1],
      [
        { gap: 1, height: 5 },
        { row: 1 },
        { gap: 4, height: 20 },
        { row: 6 },
        { row: 7 },
        { gap: 2, height: 10 },
      ],
    ],
    ["a kept row below", [0, 2, 9], [{ row: 0 }, { row: 1 }, { gap: 7, height: 35 }, { row: 9 }]],
    ["a kept row inside the window", [0, 2, 1], [{ row: 0 }, { row: 1 }, { gap: 8, height: 40 }]],
    [
      "a kept row right after the window",
      [0, 2, 2],
      [{ row: 0 }, { row: 1 }, { row: 2 }, { gap: 7, height: 35 }],
    ],
    ["a kept row that no longer exists", [0, 1, 17], [{ row: 0 }, { gap: 9, height: 45 }]],
  ] as const)("%s", (_, [first, end, kept], expected) => {
    expect(listParts(tops, first, end, kept)).toEqual(expected);
  });

  it("leaves nothing for an empty list", () => {
    expect(listParts(even(0, 5), 0, 0, null)).toEqual([]);
  });

  it("accounts for every row and pixel exactly once", () => {
    const mixed = rowTops(100_000, (row) => 10 + (row % 3));
    const parts = listParts(mixed, 40_000, 40_050, 3);
    const rows = parts.reduce((sum, part) => sum + ("gap" in part ? part.gap : 1), 0);
    const height = parts.reduce(
      (sum, part) => sum + ("gap" in part ? part.height : mixed[part.row + 1] - mixed[part.row]),
      0,
    );
    expect(rows).toBe(100_000);
    expect(height).toBe(mixed[100_000]);
  });
});

describe("heightsByKind", () => {
  const rows = (kind: string, ...heights: number[]) => heights.map((height) => ({ kind, height }));

  it.each([
    ["one height", rows("", 28, 28, 28), [["", 28]]],
    [
      "the height most rows have, wherever the odd ones stand",
      rows("", 45, 28, 28, 45, 28),
      [["", 28]],
    ],
    ["the first found of equally common ones", rows("", 45, 28, 28, 45), [["", 45]]],
    [
      "each kind on its own",
      [...rows("2", 24, 24), ...rows("3", 22)],
      [
        ["2", 24],
        ["3", 22],
      ],
    ],
    ["rows not laid out left out", rows("", 0, 0, 30), [["", 30]]],
    ["nothing for no rows laid out", rows("", 0), []],
  ])("%s", (_case, measured, expected) => {
    expect([...heightsByKind(measured)]).toEqual(expected);
  });

  it("gives the same heights for the same rows in any order", () => {
    const mixed = [...rows("", 28, 45, 28, 60), ...rows("x", 10)];
    const once = heightsByKind(mixed);
    expect(heightsByKind([...mixed].reverse()).get("")).toBe(once.get(""));
  });
});
