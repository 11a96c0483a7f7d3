import { describe, expect, it } from "vitest";
import { keepLowered, type FindSubject } from "./keptLowered";

const TEXT = "Some Text\n";
const open = (change: Partial<FindSubject> = {}): FindSubject => ({
  open: true,
  tab: "/docs/a.md",
  text: TEXT,
  query: "t",
  ...change,
});

describe("keepLowered", () => {
  it("keeps one lowered text through typing, erasing and typing again", () => {
    const first = keepLowered(undefined, open());
    const erased = keepLowered(first, open({ query: "" }));
    const again = keepLowered(erased, open({ query: "te" }));
    expect(first?.lowered.text).toBe(TEXT);
    expect(erased).toBe(first);
    expect(again).toBe(first);
  });

  it.each<[string, Partial<FindSubject>]>([
    ["another tab", { tab: "/docs/b.md" }],
    ["no tab", { tab: undefined }],
    ["a new reading of the text", { text: "Some Text, read again\n" }],
    ["another tab while the query is empty", { tab: "/docs/b.md", query: "" }],
    ["a new reading while the query is empty", { text: "other\n", query: "" }],
  ])("lowers anew for %s", (_case, change) => {
    const kept = keepLowered(undefined, open());
    const next = keepLowered(kept, open(change));
    expect(next).toBeDefined();
    expect(next).not.toBe(kept);
    expect(next?.lowered.text).toBe(change.text ?? TEXT);
  });

  it.each<[string, Partial<FindSubject>]>([
    ["the bar closes", { open: false, query: "" }],
    ["the bar closes with a query left", { open: false }],
  ])("drops it when %s", (_case, change) => {
    const kept = keepLowered(undefined, open());
    expect(keepLowered(kept, open(change))).toBeUndefined();
  });

  it("makes one as the bar opens, before any query, and none while it is closed", () => {
    expect(keepLowered(undefined, open({ query: "" }))?.lowered.text).toBe(TEXT);
    expect(keepLowered(undefined, open({ open: false }))).toBeUndefined();
  });

  it("after the bar is closed and opened again the text is lowered anew", () => {
    const kept = keepLowered(undefined, open());
    const closed = keepLowered(kept, open({ open: false, query: "" }));
    const reopened = keepLowered(closed, open());
    expect(reopened).toBeDefined();
    expect(reopened).not.toBe(kept);
  });
});
