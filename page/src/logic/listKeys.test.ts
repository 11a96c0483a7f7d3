import { describe, expect, it } from "vitest";
import { listMoveForKey, movedIndex } from "./listKeys";

describe("listMoveForKey", () => {
  it.each([
    ["ArrowRight", "horizontal", "next"],
    ["ArrowLeft", "horizontal", "previous"],
    ["ArrowDown", "horizontal", null],
    ["ArrowDown", "vertical", "next"],
    ["ArrowUp", "vertical", "previous"],
    ["ArrowRight", "vertical", null],
    ["Home", "vertical", "first"],
    ["End", "horizontal", "last"],
    ["Enter", "vertical", null],
  ] as const)("%s along a %s list asks for %s", (key, axis, move) => {
    expect(listMoveForKey(key, axis)).toBe(move);
  });
});

describe("movedIndex", () => {
  it.each([
    ["next steps on", 1, 4, "next", 2],
    ["next wraps from the last to the first", 3, 4, "next", 0],
    ["previous wraps from the first to the last", 0, 4, "previous", 3],
    ["next from no item is the first", -1, 4, "next", 0],
    ["previous from no item is the last", -1, 4, "previous", 3],
    ["first", 2, 4, "first", 0],
    ["last", 0, 4, "last", 3],
    ["one item stays put", 0, 1, "next", 0],
    ["no items give none", -1, 0, "next", null],
  ] as const)("%s", (_case, current, count, move, expected) => {
    expect(movedIndex(current, count, move)).toBe(expected);
  });
});
