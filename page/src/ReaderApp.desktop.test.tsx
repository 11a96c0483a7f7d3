// @vitest-environment jsdom
import { cleanup, fireEvent } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";
import {
  activeTabName,
  element,
  renderReader,
  settle,
  shownText,
  tabNames,
} from "./testing/renderReader";

vi.mock("./host/bridge", () => ({ invoke: vi.fn() }));
vi.mock("./host/dialog", () => ({ open: vi.fn() }));
vi.mock("./host/loadOpener", () => ({ openWithSystem: vi.fn() }));
vi.mock("./markdown/MarkdownView", () => import("./testing/MarkdownViewStub"));

const WELCOME = "/opt/quillview/SELAMAT_DATANG.md";
let host: FakeHost;

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost();
  host.samplePath = WELCOME;
  host.files.set(WELCOME, "# Selamat datang\n");
  for (const name of ["a", "b", "c"]) host.files.set(`/docs/${name}.md`, `# ${name}\n`);
});
afterEach(cleanup);

const callsOf = (command: string) =>
  host.calls.filter((call) => call.command === command).map((call) => call.args);

async function readerWithTabs(...paths: string[]) {
  await renderReader();
  host.pushEvents(paths.map((path) => ({ open: path })));
  await settle();
}

function press(init: KeyboardEventInit, target: Window | Element = window) {
  fireEvent.keyDown(target, init);
}

describe("documents from outside", () => {
  it("open after the welcome document, in order, the last one active", async () => {
    host.holdReads = true;
    await renderReader();
    host.pushEvents([{ open: "/docs/a.md" }, { open: "/docs/b.md" }]);
    await settle();
    expect(host.heldReads.map((read) => read.path)).toEqual([WELCOME]);

    host.holdReads = false;
    host.heldReads.shift()!.resolve("# Selamat datang\n");
    await settle();
    expect(tabNames()).toEqual(["SELAMAT_DATANG.md", "a.md", "b.md"]);
    expect(activeTabName()).toBe("b.md");
  });

  it("wait for a welcome document that cannot be read, then open", async () => {
    host.samplePath = null;
    await readerWithTabs("/docs/a.md");
    expect(tabNames()).toEqual(["a.md"]);
  });

  it("that cannot be read are told to the host, and the others still open", async () => {
    await readerWithTabs("/docs/missing.md", "/docs/c.md");
    expect(callsOf("report_open_failure")).toEqual([
      { path: "/docs/missing.md", error: "No such file or directory (os error 2)" },
    ]);
    expect(tabNames()).toEqual(["SELAMAT_DATANG.md", "c.md"]);
  });

  it("list a dropped folder as Open Folder does", async () => {
    host.folders.set("/docs", ["/docs/a.md", "/docs/b.md"]);
    await renderReader();
    host.pushEvents([{ folder: "/docs" }]);
    await settle();
    expect(callsOf("get_file_list")).toEqual([{ path: "/docs" }]);
    expect(tabNames()).toEqual(["SELAMAT_DATANG.md"]);
  });
});

describe("documents changed on disk", () => {
  it("show their new text in their own tab, which is not made active", async () => {
    await readerWithTabs("/docs/a.md", "/docs/b.md");
    host.files.set("/docs/a.md", "# a, again\n");
    host.pushEvents([{ changed: "/docs/a.md" }]);
    await settle();
    expect(activeTabName()).toBe("b.md");
    fireEvent.click(document.querySelectorAll(".tab")[1]);
    expect(shownText()).toBe("# a, again\n");
  });

  it("keep their last text when the file is gone, and leave no trace of a closed tab", async () => {
    await readerWithTabs("/docs/a.md");
    host.files.delete("/docs/a.md");
    host.pushEvents([{ changed: "/docs/a.md" }, { changed: "/docs/closed.md" }]);
    await settle();
    expect(shownText()).toBe("# a\n");
    expect(tabNames()).toEqual(["SELAMAT_DATANG.md", "a.md"]);
  });

  it("are watched exactly while their tabs are open", async () => {
    await readerWithTabs("/docs/a.md", "/docs/b.md");
    const watched = () => callsOf("watch_documents").at(-1)?.paths;
    expect(watched()).toEqual([WELCOME, "/docs/a.md", "/docs/b.md"]);
    const sent = callsOf("watch_documents").length;
    host.files.set("/docs/b.md", "# b, again\n");
    host.pushEvents([{ changed: "/docs/b.md" }]);
    await settle();
    expect(callsOf("watch_documents")).toHaveLength(sent);

    fireEvent.click(document.querySelectorAll(".tab-close")[1]);
    await settle();
    expect(watched()).toEqual([WELCOME, "/docs/b.md"]);
  });
});

describe("the desktop's keys", () => {
  it.each([
    ["Control+Tab, wrapping", { key: "Tab", ctrlKey: true }, "SELAMAT_DATANG.md"],
    ["Control+Shift+Tab", { key: "Tab", ctrlKey: true, shiftKey: true }, "b.md"],
    ["Control+PageDown, wrapping", { key: "PageDown", ctrlKey: true }, "SELAMAT_DATANG.md"],
    ["Control+PageUp", { key: "PageUp", ctrlKey: true }, "b.md"],
    ["Alt+2", { key: "2", altKey: true }, "a.md"],
    ["Alt+9, with no ninth tab", { key: "9", altKey: true }, "c.md"],
  ])("%s", async (_name, init, active) => {
    await readerWithTabs("/docs/a.md", "/docs/b.md", "/docs/c.md");
    expect(activeTabName()).toBe("c.md");
    press(init);
    expect(activeTabName()).toBe(active);
  });

  it.each([
    ["F5", { key: "F5" }],
    ["Control+R", { key: "r", ctrlKey: true }],
  ])("%s reads the active document again", async (_name, init) => {
    await readerWithTabs("/docs/a.md", "/docs/b.md");
    host.files.set("/docs/b.md", "# b, edited\n");
    host.files.set("/docs/a.md", "# a, edited\n");
    press(init);
    await settle();
    expect(shownText()).toBe("# b, edited\n");
    expect(host.readsOf("/docs/a.md")).toBe(1);
  });

  it("Control+Q quits as the menu's Quit does", async () => {
    await renderReader();
    press({ key: "q", ctrlKey: true });
    expect(callsOf("exit_app")).toEqual([{}]);
  });

  it("Control+A selects the document's text only, and the query's in the find field", async () => {
    await renderReader();
    press({ key: "a", ctrlKey: true });
    expect(window.getSelection()?.toString()).toBe("# Selamat datang\n");

    press({ key: "f", ctrlKey: true });
    const input = element(".search-input");
    const event = new KeyboardEvent("keydown", {
      key: "a",
      ctrlKey: true,
      bubbles: true,
      cancelable: true,
    });
    input.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(false);
  });

  it("the context menu's Select All selects the document's text only", async () => {
    await renderReader();
    host.pushEvents([{ select_document: true }]);
    await settle();
    expect(window.getSelection()?.toString()).toBe("# Selamat datang\n");
  });

  it("F11 asks the host for full screen", async () => {
    await renderReader();
    press({ key: "F11" });
    expect(callsOf("toggle_full_screen")).toEqual([{}]);
  });
});

describe("zoom", () => {
  // Strict mode applies the level at start twice; what counts is the levels in turn.
  const levels = () =>
    callsOf("set_zoom_level")
      .map((args) => args.level)
      .filter((level, at, all) => at === 0 || level !== all[at - 1]);

  it("steps with Control+plus and Control+minus, resets with Control+0, and is stored", async () => {
    await renderReader();
    press({ key: "+", ctrlKey: true, shiftKey: true });
    await settle();
    press({ key: "=", ctrlKey: true });
    await settle();
    expect(localStorage.getItem("quillview-zoom")).toBe("1.25");
    press({ key: "-", ctrlKey: true });
    await settle();
    press({ key: "0", ctrlKey: true });
    await settle();
    expect(levels()).toEqual([1, 1.1, 1.25, 1.1, 1]);
  });

  it("starts at the stored level and follows the wheel turned with Control held", async () => {
    localStorage.setItem("quillview-zoom", "1.5");
    await renderReader();
    const wheel = new WheelEvent("wheel", { deltaY: -100, ctrlKey: true, cancelable: true });
    window.dispatchEvent(wheel);
    await settle();
    expect(wheel.defaultPrevented).toBe(true);
    const plain = new WheelEvent("wheel", { deltaY: -100, cancelable: true });
    window.dispatchEvent(plain);
    expect(plain.defaultPrevented).toBe(false);
    expect(levels()).toEqual([1.5, 1.75]);
  });
});
