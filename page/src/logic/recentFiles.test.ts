import { describe, expect, it } from "vitest";
import {
  addRecentFile,
  MAX_RECENT_FILES,
  readRecentFiles,
  RECENT_FILES_KEY,
  writeRecentFiles,
} from "./recentFiles";
import { failingStorage, memoryStorage } from "./testing/memoryStorage";

const numbered = (count: number) => Array.from({ length: count }, (_, i) => `/docs/${i}.md`);

describe("readRecentFiles", () => {
  it.each([
    ["a stored list", '["/a.md","/b.md"]', ["/a.md", "/b.md"]],
    ["an empty list", "[]", []],
    ["corrupt JSON", '["/a.md"', []],
    ["an object", '{"a":1}', []],
    ["a list of numbers", "[1,2]", []],
    ["a mixed list", '["/a.md",2]', []],
    ["a string", '"x"', []],
    ["null", "null", []],
    ["the empty text", "", []],
  ])("%s", (_case, stored, expected) => {
    const { storage, values } = memoryStorage({ [RECENT_FILES_KEY]: stored });
    expect(readRecentFiles(storage)).toEqual(expected);
    expect(values.get(RECENT_FILES_KEY)).toBe(stored);
  });

  it("a missing value is the empty list", () => {
    expect(readRecentFiles(memoryStorage().storage)).toEqual([]);
  });

  it("a stored list longer than the maximum is returned whole", () => {
    const long = numbered(14);
    const { storage } = memoryStorage({ [RECENT_FILES_KEY]: JSON.stringify(long) });
    expect(readRecentFiles(storage)).toEqual(long);
  });

  it("a storage that throws gives the empty list", () => {
    expect(readRecentFiles(failingStorage)).toEqual([]);
  });
});

describe("writeRecentFiles", () => {
  it("stores compact JSON", () => {
    const { storage, values } = memoryStorage();
    writeRecentFiles(["/a b.md", "C:\\x.md"], storage);
    expect(values.get(RECENT_FILES_KEY)).toBe('["/a b.md","C:\\\\x.md"]');
  });

  it("a refused write is dropped", () => {
    expect(() => writeRecentFiles(["/a.md"], failingStorage)).not.toThrow();
  });
});

describe("addRecentFile", () => {
  it.each([
    ["first recording", [], "/a.md", ["/a.md"]],
    ["newest goes first", ["/a.md"], "/b.md", ["/b.md", "/a.md"]],
    [
      "reopening moves to the top once",
      ["/a.md", "/b.md", "/c.md"],
      "/c.md",
      ["/c.md", "/a.md", "/b.md"],
    ],
    [
      "letter-case variants are two entries",
      ["/docs/A.md"],
      "/docs/a.md",
      ["/docs/a.md", "/docs/A.md"],
    ],
    ["an eleventh entry drops the oldest", numbered(10), "/new.md", ["/new.md", ...numbered(9)]],
    ["a longer stored list is cut", numbered(14), "/new.md", ["/new.md", ...numbered(9)]],
    ["every duplicate goes", ["/a.md", "/b.md", "/a.md"], "/a.md", ["/a.md", "/b.md"]],
  ])("%s", (_case, before, path, expected) => {
    const { storage, values } = memoryStorage({ [RECENT_FILES_KEY]: JSON.stringify(before) });
    const written = addRecentFile(path, storage);
    expect(written).toEqual(expected);
    expect(written.length).toBeLessThanOrEqual(MAX_RECENT_FILES);
    expect(values.get(RECENT_FILES_KEY)).toBe(JSON.stringify(expected));
    expect(readRecentFiles(storage)).toEqual(expected);
  });

  it("replaces a corrupt stored value", () => {
    const { storage, values } = memoryStorage({ [RECENT_FILES_KEY]: '{"a":1}' });
    expect(addRecentFile("/a.md", storage)).toEqual(["/a.md"]);
    expect(values.get(RECENT_FILES_KEY)).toBe('["/a.md"]');
  });

  it("the written text has no white space between entries", () => {
    const { storage, values } = memoryStorage();
    addRecentFile("/one.md", storage);
    addRecentFile("/two.md", storage);
    expect(values.get(RECENT_FILES_KEY)).toBe('["/two.md","/one.md"]');
  });
});
