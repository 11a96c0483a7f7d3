// @vitest-environment jsdom
import { cleanup, fireEvent } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";
import {
  activeTabName,
  all,
  element,
  renderReader,
  settle,
  shownText,
  storedRecentFiles,
  tabNames,
} from "./testing/renderReader";

vi.mock("./host/bridge", () => ({ invoke: vi.fn() }));
vi.mock("./host/dialog", () => ({ open: vi.fn() }));
vi.mock("./host/loadOpener", () => ({ openWithSystem: vi.fn() }));
vi.mock("./markdown/MarkdownView", () => import("./testing/MarkdownViewStub"));

let host: FakeHost;

beforeEach(() => {
  localStorage.clear();
  delete window.__QUILLVIEW_HOST__;
  host = installFakeHost();
});
afterEach(cleanup);

async function openThroughEmptyState(path: string | null) {
  host.dialogAnswers.push(path);
  fireEvent.click(element(".empty-state .btn-primary"));
  await settle();
}

async function openThroughShortcut(path: string | null) {
  host.dialogAnswers.push(path);
  fireEvent.keyDown(window, { key: "o", ctrlKey: true });
  await settle();
}

function clickTab(name: string) {
  const tab = all(".tab").find((candidate) => candidate.firstChild?.textContent === name);
  if (!tab) throw new Error(`no tab ${name}`);
  fireEvent.click(tab);
}

function clickClose(name: string) {
  const tab = all(".tab").find((candidate) => candidate.firstChild?.textContent === name);
  fireEvent.click(tab!.querySelector(".tab-close")!);
}

describe("start-up", () => {
  it("opens the welcome document once, even in strict mode", async () => {
    host.samplePath = "/opt/quillview/SELAMAT_DATANG.md";
    host.files.set(host.samplePath, "# Selamat datang\n");
    await renderReader();

    expect(host.calls.filter((call) => call.command === "get_sample_path")).toHaveLength(1);
    expect(tabNames()).toEqual(["SELAMAT_DATANG.md"]);
    expect(activeTabName()).toBe("SELAMAT_DATANG.md");
    expect(shownText()).toBe("# Selamat datang\n");
    expect(storedRecentFiles()).toEqual(["/opt/quillview/SELAMAT_DATANG.md"]);
  });

  it("shows the empty state when the welcome document cannot be read", async () => {
    host.samplePath = "/opt/quillview/SELAMAT_DATANG.md";
    await renderReader();

    expect(tabNames()).toEqual([]);
    const emptyState = element(".content > .empty-state");
    expect([...emptyState.children].map((child) => [child.tagName, child.className])).toEqual([
      ["DIV", "empty-icon"],
      ["H1", ""],
      ["P", ""],
      ["BUTTON", "btn-primary"],
    ]);
    expect([...emptyState.children].map((child) => child.textContent)).toEqual([
      "M",
      "quillview",
      "Open a .md file to get started",
      "Open File",
    ]);
    expect(localStorage.getItem("quillview-recent")).toBeNull();
  });
});

describe("opening documents", () => {
  it("asks for one Markdown file and opens the chosen one", async () => {
    host.files.set("/notes/plan.md", "## Plan");
    await renderReader();
    await openThroughEmptyState("/notes/plan.md");

    expect(host.dialogOptions).toEqual([
      {
        multiple: false,
        filters: [{ name: "Markdown", extensions: ["md", "MD", "markdown", "MARKDOWN"] }],
      },
    ]);
    expect(tabNames()).toEqual(["plan.md"]);
    expect(shownText()).toBe("## Plan");
  });

  it("does nothing when the dialog is cancelled", async () => {
    await renderReader();
    await openThroughEmptyState(null);
    expect(host.calls.some((call) => call.command === "read_md_file")).toBe(false);
    expect(tabNames()).toEqual([]);
  });

  it("refreshes the existing tab when a document is opened again", async () => {
    host.files.set("/a.md", "first text");
    host.files.set("/b.md", "other");
    await renderReader();
    await openThroughEmptyState("/a.md");
    await openThroughShortcut("/b.md");
    host.files.set("/a.md", "second text");
    await openThroughShortcut("/a.md");

    expect(tabNames()).toEqual(["a.md", "b.md"]);
    expect(activeTabName()).toBe("a.md");
    expect(shownText()).toBe("second text");
    expect(storedRecentFiles()).toEqual(["/a.md", "/b.md"]);
  });

  it("keeps different spellings of one path apart", async () => {
    host.files.set("/a.md", "lower");
    host.files.set("/A.md", "upper");
    await renderReader();
    await openThroughEmptyState("/a.md");
    await openThroughShortcut("/A.md");
    expect(tabNames()).toEqual(["a.md", "A.md"]);
  });

  it("changes nothing when a read fails", async () => {
    host.files.set("/a.md", "text");
    host.files.set("/b.md", "more");
    await renderReader();
    await openThroughEmptyState("/a.md");
    await openThroughShortcut("/b.md");
    clickTab("a.md");
    const recentBefore = localStorage.getItem("quillview-recent");

    await openThroughShortcut("/missing.md");

    expect(host.readsOf("/missing.md")).toBe(1);
    expect(tabNames()).toEqual(["a.md", "b.md"]);
    expect(activeTabName()).toBe("a.md");
    expect(localStorage.getItem("quillview-recent")).toBe(recentBefore);
  });

  it.each([
    {
      order: [0, 1, 2],
      tabs: ["a.md", "b.md"],
      active: "a.md",
      text: "a-late",
    },
    {
      order: [2, 1, 0],
      tabs: ["a.md", "b.md"],
      active: "a.md",
      text: "a-early",
    },
    {
      order: [0, 2, 1],
      tabs: ["a.md", "b.md"],
      active: "b.md",
      text: "b",
    },
    {
      order: [1, 2, 0],
      tabs: ["b.md", "a.md"],
      active: "a.md",
      text: "a-early",
    },
  ])("answers in order $order give tabs $tabs with $active active", async (scenario) => {
    await renderReader();
    host.holdReads = true;
    // Three opens overlap: a.md, b.md, then a.md again; their answers arrive in `order`.
    for (const path of ["/a.md", "/b.md", "/a.md"]) await openThroughEmptyState(path);
    const answers = ["a-early", "b", "a-late"];
    const held = [...host.heldReads];
    host.holdReads = false;
    for (const index of scenario.order) {
      held[index].resolve(answers[index]);
      await settle();
    }

    expect(tabNames()).toEqual(scenario.tabs);
    expect(activeTabName()).toBe(scenario.active);
    expect(shownText()).toBe(scenario.text);
  });

  it("labels tabs by the host's path separator", async () => {
    window.__QUILLVIEW_HOST__ = { separator: "\\" };
    host.files.set("C:\\docs\\readme.md", "text");
    host.files.set("C:/docs/", "text");
    await renderReader();
    await openThroughEmptyState("C:\\docs\\readme.md");
    await openThroughShortcut("C:/docs/");
    expect(tabNames()).toEqual(["readme.md", "C:/docs/"]);
  });
});

describe("re-reading empty documents", () => {
  it("reads an empty document twice when opened and again on each activation", async () => {
    host.files.set("/empty.md", "");
    host.files.set("/full.md", "text");
    await renderReader();
    await openThroughEmptyState("/empty.md");

    expect(host.readsOf("/empty.md")).toBe(2);
    expect(tabNames()).toEqual(["empty.md"]);
    expect(element(".content .empty-state")).toBeTruthy();

    await openThroughShortcut("/full.md");
    expect(host.readsOf("/full.md")).toBe(1);

    host.files.set("/empty.md", "now written");
    clickTab("empty.md");
    await settle();
    expect(host.readsOf("/empty.md")).toBe(3);
    expect(shownText()).toBe("now written");

    // A document with text is never read again by switching to it.
    clickTab("full.md");
    clickTab("empty.md");
    await settle();
    expect(host.readsOf("/empty.md")).toBe(3);
    expect(host.readsOf("/full.md")).toBe(1);
  });

  it("keeps the empty text when the re-read fails", async () => {
    host.files.set("/empty.md", "");
    await renderReader();
    host.holdReads = true;
    await openThroughEmptyState("/empty.md");
    host.heldReads.shift()!.resolve("");
    await settle();
    host.heldReads.shift()!.reject("Permission denied (os error 13)");
    await settle();
    expect(tabNames()).toEqual(["empty.md"]);
    expect(element(".content .empty-state")).toBeTruthy();
  });
});

describe("closing tabs", () => {
  async function openABC(activeName: string) {
    for (const name of ["a", "b", "c"]) host.files.set(`/${name}.md`, `text of ${name}`);
    await renderReader();
    await openThroughEmptyState("/a.md");
    await openThroughShortcut("/b.md");
    await openThroughShortcut("/c.md");
    clickTab(activeName);
  }

  it.each([
    { active: "b.md", close: "b.md", tabs: ["a.md", "c.md"], after: "a.md" },
    { active: "b.md", close: "a.md", tabs: ["b.md", "c.md"], after: "b.md" },
    { active: "b.md", close: "c.md", tabs: ["a.md", "b.md"], after: "b.md" },
    { active: "a.md", close: "a.md", tabs: ["b.md", "c.md"], after: "b.md" },
    { active: "c.md", close: "a.md", tabs: ["b.md", "c.md"], after: "c.md" },
  ])("with $active active, closing $close leaves $after active", async (scenario) => {
    await openABC(scenario.active);
    clickClose(scenario.close);
    expect(tabNames()).toEqual(scenario.tabs);
    expect(activeTabName()).toBe(scenario.after);
    expect(shownText()).toBe(`text of ${scenario.after.replace(".md", "")}`);
  });

  it("closes the active tab with Ctrl+W and shows the empty state after the last", async () => {
    host.files.set("/a.md", "text");
    await renderReader();
    await openThroughEmptyState("/a.md");
    fireEvent.keyDown(window, { key: "w", ctrlKey: true });
    expect(tabNames()).toEqual([]);
    expect(element(".content .empty-state")).toBeTruthy();
    // Without a tab the key does nothing.
    fireEvent.keyDown(window, { key: "w", ctrlKey: true });
    expect(tabNames()).toEqual([]);
  });
});
