import { describe, expect, it } from "vitest";
import { findPlace } from "./readingPlace";
import { readerKeyAction, type KeyPress } from "./readerKeys";
import { replaceContentOf, stepTab, tabAtNumber } from "./tabs";
import { readStoredZoom, stepZoom, ZOOM_LEVELS } from "./zoom";
import { memoryStorage } from "./testing/memoryStorage";

describe("stepTab and tabAtNumber", () => {
  it.each([
    [3, 0, 1, 1],
    [3, 2, 1, 0],
    [3, 0, -1, 2],
    [3, 1, -1, 0],
    [1, 0, 1, 0],
    [3, null, 1, 0],
    [3, null, -1, 2],
    [0, null, 1, null],
  ] as const)("with %i tabs, from %s by %i: %s", (count, active, step, expected) => {
    expect(stepTab(count, active, step)).toBe(expected);
  });

  it.each([
    [3, 1, 0],
    [3, 3, 2],
    [3, 4, null],
    [3, 0, null],
    [0, 1, null],
  ] as const)("with %i tabs, number %i picks %s", (count, number, expected) => {
    expect(tabAtNumber(count, number)).toBe(expected);
  });
});

describe("replaceContentOf", () => {
  const tabs = [
    { path: "/a", name: "a", content: "A" },
    { path: "/b", name: "b", content: "B" },
  ];
  it("changes only the tab with the path, and nothing when the text is the same or no tab has it", () => {
    expect(replaceContentOf(tabs, "/b", "B2").map((tab) => tab.content)).toEqual(["A", "B2"]);
    expect(replaceContentOf(tabs, "/b", "B")).toBe(tabs);
    expect(replaceContentOf(tabs, "/c", "C")).toBe(tabs);
  });
});

describe("zoom levels", () => {
  it.each([
    [1, 1, 1.1],
    [1, -1, 0.9],
    [1.05, 1, 1.1],
    [1.05, -1, 1],
    [3, 1, 3],
    [0.3, -1, 0.3],
  ] as const)("from %d, direction %i: %d", (level, direction, expected) => {
    expect(stepZoom(level, direction)).toBe(expected);
  });

  it.each([
    [null, 1],
    ["1.5", 1.5],
    ["1.3", 1],
    ["big", 1],
    ["", 1],
  ])("stored %s reads as %d", (stored, expected) => {
    const { storage } = memoryStorage(stored === null ? {} : { "quillview-zoom": stored });
    expect(readStoredZoom(storage)).toBe(expected);
  });

  it("offers 100 % among its levels", () => {
    expect(ZOOM_LEVELS).toContain(1);
  });
});

describe("readerKeyAction", () => {
  const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress => ({
    key,
    ctrlKey: false,
    shiftKey: false,
    altKey: false,
    metaKey: false,
    ...mods,
  });
  it.each([
    [press("Tab", { ctrlKey: true }), { kind: "step-tab", step: 1 }],
    [press("Tab", { ctrlKey: true, shiftKey: true }), { kind: "step-tab", step: -1 }],
    [
      press("Unidentified", { code: "Tab", ctrlKey: true, shiftKey: true }),
      { kind: "step-tab", step: -1 },
    ],
    [press("PageDown", { ctrlKey: true }), { kind: "step-tab", step: 1 }],
    [press("PageUp", { ctrlKey: true }), { kind: "step-tab", step: -1 }],
    [press("PageUp", { ctrlKey: true, shiftKey: true }), null],
    [press("3", { altKey: true }), { kind: "pick-tab", number: 3 }],
    [press("0", { altKey: true }), null],
    [press("3", { altKey: true, ctrlKey: true }), null],
    [press("F5"), { kind: "reread" }],
    [press("F5", { shiftKey: true }), null],
    [press("r", { ctrlKey: true }), { kind: "reread" }],
    [press("R", { ctrlKey: true, shiftKey: true }), null],
    [press("q", { ctrlKey: true }), { kind: "quit" }],
    [press("a", { ctrlKey: true }), { kind: "select-document" }],
    [press("+", { ctrlKey: true, shiftKey: true }), { kind: "zoom", direction: 1 }],
    [press("=", { ctrlKey: true }), { kind: "zoom", direction: 1 }],
    [press("-", { ctrlKey: true }), { kind: "zoom", direction: -1 }],
    [press("0", { ctrlKey: true }), { kind: "zoom", direction: 0 }],
    [press("F11"), { kind: "full-screen" }],
    [press("r"), null],
    [press("Tab"), null],
    [press("q", { ctrlKey: true, metaKey: true }), null],
    [press("PageDown"), null],
  ])("%o", (keyPress, expected) => {
    expect(readerKeyAction(keyPress)).toEqual(expected);
  });
});

describe("findPlace", () => {
  const signatures =
    (...texts: string[]) =>
    (index: number) =>
      texts[index];
  it.each([
    ["the same block, moved down by new text above", ["x", "y", "A", "B", "C"], 3],
    ["the same block, moved up", ["B", "C"], 0],
    ["the nearest of two equal blocks", ["B", "q", "q", "q", "B"], 0],
    ["the old place when the block is gone", ["x", "y"], 1],
  ])("%s", (_case, after, expected) => {
    expect(
      findPlace({ index: 1, signature: "B", offset: 0 }, after.length, signatures(...after)),
    ).toBe(expected);
  });

  it("none in an empty document", () => {
    expect(findPlace({ index: 3, signature: "B", offset: 0 }, 0, () => "")).toBeNull();
  });
});
