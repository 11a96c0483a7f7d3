import { describe, expect, it } from "vitest";
import { keptViews } from "./keptViews";

describe("keptViews", () => {
  it.each([
    ["the shown tab comes first", ["a", "b"], "b", ["a", "b", "c"], 3, ["b", "a"]],
    ["a newly shown tab joins the front", ["a", "b"], "c", ["a", "b", "c"], 3, ["c", "a", "b"]],
    ["the least recent leaves beyond the limit", ["b", "a"], "c", ["a", "b", "c"], 2, ["c", "b"]],
    ["closed tabs leave", ["a", "b", "c"], "a", ["a", "c"], 3, ["a", "c"]],
    ["with no tab shown the recent ones stay", ["a", "b"], undefined, ["a", "b"], 3, ["a", "b"]],
    ["a shown path that is no open tab is not kept", ["a"], "x", ["a"], 3, ["a"]],
    ["nothing open keeps nothing", ["a"], undefined, [], 3, []],
  ])("%s", (_case, recent, shown, open, limit, expected) => {
    expect(keptViews(recent, shown, open, limit)).toEqual(expected);
  });
});
