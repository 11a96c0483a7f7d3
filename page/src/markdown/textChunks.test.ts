import { describe, expect, it } from "vitest";
import { textChunks } from "./textChunks";

describe("textChunks", () => {
  it.each([
    ["", 4, []],
    ["abc", 4, ["abc"]],
    ["abcdefghij", 4, ["abcd", "efgh", "ij"]],
    ["abc😀def", 4, ["abc😀", "def"]], // the pair stays whole
    ["\uD800abcd", 1, ["\uD800a", "b", "c", "d"]], // a lone high surrogate keeps its neighbour
  ])("cuts %j into parts of %i", (text, size, expected) => {
    expect(textChunks(text, size)).toEqual(expected);
    expect(textChunks(text, size).join("")).toBe(text);
  });
});
