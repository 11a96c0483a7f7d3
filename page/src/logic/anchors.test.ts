import { describe, expect, it } from "vitest";
import { backLinkTargets, fragmentOf, headingAnchors } from "./anchors";

describe("headingAnchors", () => {
  it("names headings as GitHub does, numbering repeats in order", () => {
    expect(
      headingAnchors([
        "Getting Started",
        "Usage notes",
        "Usage notes",
        "Usage notes",
        "Café & Crème",
        "snake_case and dash-names!",
        "[1.3.4] - 2024-05-01",
      ]),
    ).toEqual([
      "getting-started",
      "usage-notes",
      "usage-notes-1",
      "usage-notes-2",
      "café--crème",
      "snake_case-and-dash-names",
      "134---2024-05-01",
    ]);
  });
});

describe("fragmentOf", () => {
  it.each([
    ["#install", "install"],
    ["#caf%C3%A9", "café"],
    ["#100%", "100%"],
    ["#", ""],
  ])("%s leads to %s", (href, fragment) => {
    expect(fragmentOf(href)).toBe(fragment);
  });

  it("is nothing for other addresses", () => {
    expect(fragmentOf("notes.md#install")).toBeUndefined();
  });
});

describe("backLinkTargets", () => {
  it("reads the first, the numbered and an id ending in digits", () => {
    expect(backLinkTargets("user-content-fnref-note")).toEqual([
      { referenceHref: "#user-content-fn-note", occurrence: 1 },
    ]);
    expect(backLinkTargets("user-content-fnref-note-2")).toEqual([
      { referenceHref: "#user-content-fn-note-2", occurrence: 1 },
      { referenceHref: "#user-content-fn-note", occurrence: 2 },
    ]);
    expect(backLinkTargets("install")).toEqual([]);
  });
});
