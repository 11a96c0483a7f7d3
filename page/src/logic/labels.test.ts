import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { lastComponent, tabLabel } from "./labels";

describe("tabLabel", () => {
  it.each([
    ["file name after the last separator", "/home/ana/notes/readme.md", "/", "readme.md"],
    ["path without separator is its own label", "readme.md", "/", "readme.md"],
    ["slashes do not split when the separator differs", "docs/guide.md", "\\", "docs/guide.md"],
    ["backslash separator gives the file name", "C:\\docs\\guide.md", "\\", "guide.md"],
    ["trailing separator falls back to the last slash piece", "a/b/c.md\\", "\\", "c.md\\"],
    ["trailing separator without any slash keeps the whole path", "C:\\docs\\", "\\", "C:\\docs\\"],
    ["trailing slash as separator keeps the whole path", "/home/ana/", "/", "/home/ana/"],
    ["the root alone is its own label", "/", "/", "/"],
  ])("%s", (_case, path, separator, expected) => {
    expect(tabLabel(path, separator)).toBe(expected);
  });
});

describe("lastComponent", () => {
  it.each([
    ["last piece", "/home/ana/notes.md", "/", "notes.md"],
    ["no separator gives the whole path", "notes.md", "/", "notes.md"],
    ["trailing separator gives the empty text", "/home/ana/", "/", ""],
    ["backslash separator ignores slashes", "C:\\a/b\\c/d.md", "\\", "c/d.md"],
    ["slash-only path with backslash separator stays whole", "a/b/c.md", "\\", "a/b/c.md"],
  ])("%s", (_case, path, separator, expected) => {
    expect(lastComponent(path, separator)).toBe(expected);
  });
});

describe("label properties", () => {
  const pathArbitrary = fc
    .array(fc.constantFrom("/", "\\", "a", "b", ".", "md"), { maxLength: 12 })
    .map((pieces) => pieces.join(""));
  const separatorArbitrary = fc.constantFrom("/", "\\");

  it("a label is a suffix of its path, and non-empty for a non-empty path", () => {
    fc.assert(
      fc.property(pathArbitrary, separatorArbitrary, (path, separator) => {
        const label = tabLabel(path, separator);
        expect(path.endsWith(label)).toBe(true);
        if (path !== "") expect(label).not.toBe("");
      }),
      { numRuns: 300 },
    );
  });

  it("a last component is a suffix holding no separator", () => {
    fc.assert(
      fc.property(pathArbitrary, separatorArbitrary, (path, separator) => {
        const component = lastComponent(path, separator);
        expect(path.endsWith(component)).toBe(true);
        expect(component.includes(separator)).toBe(false);
      }),
      { numRuns: 300 },
    );
  });
});
