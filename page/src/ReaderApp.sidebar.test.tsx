// @vitest-environment jsdom
import { cleanup, fireEvent } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";
import { activeTabName, all, element, renderReader, settle } from "./testing/renderReader";

vi.mock("./host/bridge", () => ({ invoke: vi.fn() }));
vi.mock("./host/dialog", () => ({ open: vi.fn() }));
vi.mock("./host/loadOpener", () => ({ openWithSystem: vi.fn() }));
vi.mock("./markdown/MarkdownView", () => import("./testing/MarkdownViewStub"));

let host: FakeHost;
const scrollTo = vi.fn();

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost();
  scrollTo.mockClear();
  HTMLElement.prototype.scrollTo = scrollTo as unknown as HTMLElement["scrollTo"];
});
afterEach(cleanup);

async function renderWithWelcome(text: string) {
  host.samplePath = "/app/welcome.md";
  host.files.set(host.samplePath, text);
  await renderReader();
}

async function chooseFolder(path: string | null) {
  host.dialogAnswers.push(path);
  fireEvent.keyDown(window, { key: "k", ctrlKey: true });
  await settle();
}

function sidebarChild(): HTMLElement {
  const children = element(".sidebar").children;
  expect(children).toHaveLength(1);
  return children[0] as HTMLElement;
}

function expectEmptyHint(message: string, within: HTMLElement) {
  const hint = within.querySelector(".sidebar-empty")!;
  expect(hint.querySelector("span.sidebar-empty-icon")?.textContent).toBe("📂");
  expect(hint.querySelector("p")?.textContent).toBe(message);
}

describe("contents and the empty hint", () => {
  it.each([
    { name: "no document", text: null },
    { name: "an empty document", text: "" },
    { name: "only level 1, 5 and 6 headings", text: "# One\n##### Five\n###### Six" },
  ])("shows the empty hint for $name", async ({ text }) => {
    if (text === null) await renderReader();
    else await renderWithWelcome(text);
    const shown = sidebarChild();
    expect(shown.className).toBe("sidebar-empty");
    expectEmptyHint("Open a folder to browse", element(".sidebar"));
  });

  it("lists the headings with their levels and tooltips", async () => {
    await renderWithWelcome("# Title\n## First *part*\ntext\n### Deeper\n#### Deepest ##");
    const shown = sidebarChild();
    expect(shown.className).toBe("toc");
    expect(element(".toc > .toc-label").textContent).toBe("Contents");
    expect(
      all(".toc > .toc-list > div").map((entry) => [
        entry.className,
        entry.textContent,
        entry.title,
      ]),
    ).toEqual([
      ["toc-item toc-level-2", "First part", "First part"],
      ["toc-item toc-level-3", "Deeper", "Deeper"],
      ["toc-item toc-level-4", "Deepest ##", "Deepest ##"],
    ]);
  });

  it.each([
    { line: 0, offset: 0 },
    { line: 2, offset: 0 },
    { line: 10, offset: 192 },
  ])("a heading on line $line scrolls the content to $offset", async ({ line, offset }) => {
    const lines = Array.from({ length: 12 }, (_, index) => `line ${index}`);
    lines[line] = "## Target";
    await renderWithWelcome(lines.join("\n"));
    fireEvent.click(element(".toc-item"));
    expect(scrollTo).toHaveBeenCalledTimes(1);
    expect(scrollTo.mock.contexts[0]).toBe(element(".main > .content"));
    expect(scrollTo).toHaveBeenCalledWith({ top: offset, behavior: "smooth" });
  });
});

describe("folder list", () => {
  beforeEach(() => {
    host.folders.set("/docs", ["/docs/a.md", "/docs/b.md"]);
    host.folders.set("/void", []);
    host.files.set("/docs/a.md", "## A");
    host.files.set("/docs/b.md", "## B");
  });

  it("asks for a folder and replaces the contents with its documents", async () => {
    await renderWithWelcome("## Heading");
    await chooseFolder("/docs");
    expect(host.dialogOptions).toEqual([{ directory: true }]);
    const list = sidebarChild();
    expect(list.className).toBe("file-list");
    expect(element(".file-list > .folder-label").textContent).toBe("docs");
    expect(
      all(".file-list > .file-item").map((item) => [
        item.querySelector(".file-icon")?.textContent,
        item.textContent,
      ]),
    ).toEqual([
      ["📝", "📝a.md"],
      ["📝", "📝b.md"],
    ]);
    // Choosing a folder opens none of its documents.
    expect(host.calls.filter((call) => call.command === "read_md_file")).toHaveLength(1);
    expect(activeTabName()).toBe("welcome.md");
  });

  it("says so when the folder holds no documents", async () => {
    await renderReader();
    await chooseFolder("/void");
    expect(element(".folder-label").textContent).toBe("void");
    expectEmptyHint("No .md files found", element(".file-list"));
    expect(all(".file-item")).toHaveLength(0);
  });

  it("changes nothing when the folder dialog is cancelled", async () => {
    await renderWithWelcome("## Heading");
    await chooseFolder(null);
    expect(sidebarChild().className).toBe("toc");
    expect(host.calls.some((call) => call.command === "get_file_list")).toBe(false);
  });

  it("shows the new label over the old entries when a listing fails", async () => {
    await renderReader();
    await chooseFolder("/docs");
    await chooseFolder("/gone/elsewhere");
    expect(element(".folder-label").textContent).toBe("elsewhere");
    expect(all(".file-item").map((item) => item.textContent)).toEqual(["📝a.md", "📝b.md"]);
  });

  it("opens a listed document and marks it while its tab is open", async () => {
    await renderReader();
    await chooseFolder("/docs");
    const classes = () => all(".file-item").map((item) => item.className);

    fireEvent.click(all(".file-item")[1]);
    await settle();
    expect(activeTabName()).toBe("b.md");
    expect(classes()).toEqual(["file-item", "file-item opened"]);

    // The folder list stays even though the document has headings.
    expect(sidebarChild().className).toBe("file-list");

    fireEvent.click(element(".tab.active .tab-close"));
    expect(classes()).toEqual(["file-item", "file-item"]);
  });
});
