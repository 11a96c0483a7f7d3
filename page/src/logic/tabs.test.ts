import { describe, expect, it } from "vitest";
import { activeTextOf, applyOpenedDocument, closeTabAt, replaceContentAt } from "./tabs";
import type { DocumentTab } from "./types";

const tab = (path: string, content = `text of ${path}`): DocumentTab => ({
  path,
  name: path,
  content,
});
const paths = (tabs: DocumentTab[]) => tabs.map((t) => t.path);

describe("closeTabAt", () => {
  it.each([
    ["B active, close B activates A", ["A", "B", "C"], 1, 1, ["A", "C"], 0],
    ["B active, close A keeps B active at 0", ["A", "B", "C"], 1, 0, ["B", "C"], 0],
    ["B active, close C keeps B active", ["A", "B", "C"], 1, 2, ["A", "B"], 1],
    ["A active, close A activates B", ["A", "B", "C"], 0, 0, ["B", "C"], 0],
    ["C active, close C activates B", ["A", "B", "C"], 2, 2, ["A", "B"], 1],
    ["closing the last tab leaves none active", ["A"], 0, 0, [], null],
    ["no active tab stays none", ["A", "B"], null, 0, ["B"], null],
    ["an index holding no tab changes nothing", ["A", "B"], 1, 5, ["A", "B"], 1],
  ] as const)("%s", (_case, before, active, k, after, nextActive) => {
    const result = closeTabAt(
      before.map((p) => tab(p)),
      active,
      k,
    );
    expect(paths(result.tabs)).toEqual(after);
    expect(result.activeIndex).toBe(nextActive);
  });

  it("leaves the given list untouched", () => {
    const tabs = [tab("A"), tab("B")];
    closeTabAt(tabs, 0, 0);
    expect(paths(tabs)).toEqual(["A", "B"]);
  });
});

describe("applyOpenedDocument", () => {
  it("appends a new document and activates it", () => {
    const result = applyOpenedDocument([tab("/a.md")], "/b.md", "b.md", "# B");
    expect(result.tabs).toEqual([tab("/a.md"), { path: "/b.md", name: "b.md", content: "# B" }]);
    expect(result.activeIndex).toBe(1);
  });

  it("refreshes an open document in place, keeping its name", () => {
    const start = [
      tab("/a.md"),
      { path: "/b.md", name: "old label", content: "old" },
      tab("/c.md"),
    ];
    const result = applyOpenedDocument(start, "/b.md", "new label", "new");
    expect(paths(result.tabs)).toEqual(["/a.md", "/b.md", "/c.md"]);
    expect(result.tabs[1]).toEqual({ path: "/b.md", name: "old label", content: "new" });
    expect(result.activeIndex).toBe(1);
    expect(start[1].content).toBe("old");
  });

  it.each([
    ["letter case", "/docs/Readme.md", "/docs/readme.md"],
    ["slash form", "C:\\docs\\readme.md", "C:/docs/readme.md"],
    ["doubled separator", "/docs/readme.md", "/docs//readme.md"],
  ])("the same file under another %s gives two tabs", (_case, first, second) => {
    const once = applyOpenedDocument([], first, "x", "1");
    const twice = applyOpenedDocument(once.tabs, second, "x", "2");
    expect(paths(twice.tabs)).toEqual([first, second]);
    expect(twice.activeIndex).toBe(1);
  });
});

describe("replaceContentAt", () => {
  it("returns a new list with the new content at the index", () => {
    const tabs = [tab("A", ""), tab("B")];
    const result = replaceContentAt(tabs, 0, "loaded");
    expect(result).not.toBe(tabs);
    expect(result[0]).toEqual({ path: "A", name: "A", content: "loaded" });
    expect(result[1]).toBe(tabs[1]);
    expect(tabs[0].content).toBe("");
  });

  it.each([-1, 2, 1.5])("leaves the list unchanged for index %s", (index) => {
    const tabs = [tab("A"), tab("B")];
    expect(replaceContentAt(tabs, index, "x")).toEqual([tab("A"), tab("B")]);
  });
});

describe("activeTextOf", () => {
  const tabs = [tab("A", "alpha"), tab("B", "")];
  it.each([
    ["the active tab's content", 0, "alpha"],
    ["an empty document", 1, ""],
    ["no active tab", null, ""],
    ["an index holding no tab", 4, ""],
  ] as const)("%s", (_case, active, expected) => {
    expect(activeTextOf(tabs, active)).toBe(expected);
  });
});
