// @vitest-environment jsdom
import { act, cleanup, fireEvent } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";
import { activeTabName, all, element, renderReader, settle } from "./testing/renderReader";

vi.mock("./host/bridge", () => ({ invoke: vi.fn() }));
vi.mock("./host/dialog", () => ({ open: vi.fn() }));
vi.mock("./host/loadOpener", () => ({ openWithSystem: vi.fn() }));
vi.mock("./markdown/MarkdownView", () => import("./testing/MarkdownViewStub"));

let host: FakeHost;

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute("data-theme");
  host = installFakeHost();
  HTMLElement.prototype.scrollTo = vi.fn() as unknown as HTMLElement["scrollTo"];
});
afterEach(cleanup);

const focused = () => document.activeElement as HTMLElement;
const press = (key: string, init: KeyboardEventInit = {}, target: Element = focused()) =>
  fireEvent.keyDown(target, { key, ...init });
const focusedText = () => (focused().firstElementChild ?? focused()).textContent;
const nameOf = (element: Element) => {
  const by = element.getAttribute("aria-labelledby");
  return by ? document.getElementById(by)?.textContent : element.getAttribute("aria-label");
};
const tabElements = () => all('.tab > [role="tab"]');
const dropdown = () => document.querySelector(".menu-dropdown");
const trigger = (label: string) =>
  all(".menu-trigger").find((element) => element.textContent === label)!;

async function renderWithTabs(...names: string[]) {
  host.samplePath = `/docs/${names[0]}`;
  for (const name of names) host.files.set(`/docs/${name}`, `## Heading of ${name}\ntext`);
  await renderReader();
  for (const name of names.slice(1)) {
    host.dialogAnswers.push(`/docs/${name}`);
    fireEvent.keyDown(window, { key: "o", ctrlKey: true });
    await settle();
  }
}

describe("the document takes the focus", () => {
  it("at start, after a document opens and after a tab is picked or stepped to", async () => {
    await renderWithTabs("a.md", "b.md");
    expect(focused().className).toBe("content");
    expect(element(".content").getAttribute("role")).toBe("main");

    fireEvent.click(all(".tab")[0]);
    expect(activeTabName()).toBe("a.md");
    expect(focused().className).toBe("content");

    tabElements()[0].focus();
    fireEvent.keyDown(window, { key: "PageDown", ctrlKey: true });
    expect(activeTabName()).toBe("b.md");
    expect(focused().className).toBe("content");
  });

  it("after the find bar closes, when its input had the focus", async () => {
    vi.useFakeTimers();
    try {
      await renderWithTabs("a.md");
      fireEvent.keyDown(window, { key: "f", ctrlKey: true });
      act(() => vi.advanceTimersByTime(50));
      expect(focused().className).toBe("search-input");
      press("Escape");
      expect(document.querySelector(".search-bar")).toBeNull();
      expect(focused().className).toBe("content");
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("menus", () => {
  it("expose the bar, the menus and their entries with their states", async () => {
    localStorage.setItem("quillview-theme", "warm");
    await renderReader();
    expect(element(".menubar").getAttribute("role")).toBe("menubar");
    expect(trigger("File").getAttribute("aria-haspopup")).toBe("menu");
    expect(trigger("File").getAttribute("aria-expanded")).toBe("false");

    fireEvent.click(trigger("File"));
    expect(trigger("File").getAttribute("aria-expanded")).toBe("true");
    expect(element(".menu-dropdown").getAttribute("role")).toBe("menu");
    expect(nameOf(element(".menu-dropdown"))).toBe("File");
    const entries = all(".menu-dropdown > [role]").map((entry) => [
      entry.getAttribute("role"),
      (entry.firstElementChild ?? entry).textContent,
      entry.getAttribute("aria-checked") ?? entry.getAttribute("aria-disabled"),
    ]);
    expect(entries).toEqual([
      ["menuitem", "Open File", null],
      ["menuitem", "Open Folder", null],
      ["separator", "", null],
      ["presentation", "Recent Files", null],
      ["menuitem", "(empty)", "true"],
      ["menuitem", "Clear Recent Files", null],
      ["separator", "", null],
      ["menuitem", "Close Tab", "true"],
      ["separator", "", null],
      ["presentation", "Theme", null],
      ["menuitemradio", "🌙 Dark", "false"],
      ["menuitemradio", "☀️ Light", "false"],
      ["menuitemradio", "📖 Warm", "true"],
      ["separator", "", null],
      ["menuitem", "Quit", null],
    ]);
  });

  it("F10 and the arrows choose a theme; the focus goes back to the document", async () => {
    await renderWithTabs("a.md");
    press("F10");
    expect(focusedText()).toBe("Open File");
    press("ArrowUp");
    expect(focusedText()).toBe("Quit");
    press("Home");
    press("ArrowUp");
    expect(focusedText()).toBe("Quit");
    for (let step = 0; step < 2; step += 1) press("ArrowUp");
    expect(focusedText()).toBe("☀️ Light");
    press("Enter");
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    expect(dropdown()).toBeNull();
    expect(focused().className).toBe("content");
  });

  it("moves between the menus with Left and Right and closes with Escape", async () => {
    await renderWithTabs("a.md");
    press("f", { altKey: true });
    expect(trigger("File").className).toBe("menu-trigger active");
    press("ArrowRight");
    expect(trigger("Help").className).toBe("menu-trigger active");
    expect(focusedText()).toBe("Help / Panduan");
    press("End");
    expect(focusedText()).toBe("About quillview");
    press("ArrowLeft");
    expect(focusedText()).toBe("Open File");
    press("Escape");
    expect(dropdown()).toBeNull();
    expect(focused().className).toBe("content");
  });

  it("moves along the closed triggers, opens a menu from its trigger, and Tab leaves from there", async () => {
    await renderWithTabs("a.md");
    expect(all(".menu-trigger").map((element) => element.tabIndex)).toEqual([0, -1]);
    trigger("File").focus();
    press("ArrowRight");
    expect(focused()).toBe(trigger("Help"));
    expect(dropdown()).toBeNull();
    press("Home");
    expect(focused()).toBe(trigger("File"));
    press("ArrowUp");
    expect(focusedText()).toBe("Quit");
    press("Tab");
    expect(dropdown()).toBeNull();
    expect(focused()).toBe(trigger("File"));
    press("Enter");
    expect(focusedText()).toBe("Open File");
  });

  it("skips nothing but activates no disabled entry", async () => {
    await renderReader();
    press("F10");
    for (let step = 0; step < 4; step += 1) press("ArrowDown");
    expect(focusedText()).toBe("Close Tab");
    press("Enter");
    expect(dropdown()).not.toBeNull();
  });

  it("F1 and Alt+H then Enter open Help; the bar's keys rest while a dialog covers it", async () => {
    await renderWithTabs("a.md");
    press("F1");
    expect(nameOf(element('[role="dialog"]'))).toBe("Help / Panduan");
    for (const key of ["F10", "F1"]) press(key);
    press("h", { altKey: true });
    expect(dropdown()).toBeNull();
    fireEvent.click(element(".dialog-close"));

    press("h", { altKey: true });
    press("Enter");
    expect(all(".dialog-overlay")).toHaveLength(1);
    expect(focused().getAttribute("role")).toBe("dialog");
  });
});

describe("tabs", () => {
  it("form a tab list named by their labels, with one selected", async () => {
    await renderWithTabs("a.md", "b.md");
    expect(element(".tab-bar").getAttribute("role")).toBe("tablist");
    const tabs = all('.tab > [role="tab"]').map((tab) => [
      tab.textContent,
      tab.getAttribute("aria-selected"),
      tab.tabIndex,
      nameOf(tab.parentElement!.querySelector(".tab-close")!),
    ]);
    expect(tabs).toEqual([
      ["a.md", "false", -1, "Close a.md"],
      ["b.md", "true", 0, "Close b.md"],
    ]);
  });

  it("the arrows activate and focus the neighbour; Delete closes and keeps the focus in the row", async () => {
    await renderWithTabs("a.md", "b.md", "c.md");
    tabElements()[2].focus();
    press("ArrowRight");
    expect(activeTabName()).toBe("a.md");
    expect(focused()).toBe(tabElements()[0]);
    press("End");
    press("ArrowLeft");
    expect(activeTabName()).toBe("b.md");

    press("Delete");
    expect(all(".tab > span").map((span) => span.textContent)).toEqual(["a.md", "c.md"]);
    expect(focused()).toBe(tabElements()[0]);
    fireEvent.keyDown(window, { key: "w", ctrlKey: true });
    expect(focused()).toBe(tabElements()[0]);
    expect(activeTabName()).toBe("c.md");

    press("Enter");
    expect(focused().className).toBe("content");
    tabElements()[0].focus();
    press("Delete");
    expect(all(".tab")).toHaveLength(0);
    expect(focused().className).toBe("content");
  });
});

describe("sidebar", () => {
  it("names its landmark after the contents and exposes each entry's level", async () => {
    host.samplePath = "/docs/a.md";
    host.files.set(host.samplePath, "## One\n### Two\n#### Three");
    await renderReader();
    const sidebar = element(".sidebar");
    expect([sidebar.getAttribute("role"), nameOf(sidebar)]).toEqual(["navigation", "Contents"]);
    expect(element(".toc-list").getAttribute("role")).toBe("list");
    const entries = all(".toc-item").map((entry) => [
      entry.getAttribute("role"),
      entry.textContent,
      entry.getAttribute("aria-level"),
      `${entry.getAttribute("aria-posinset")}/${entry.getAttribute("aria-setsize")}`,
      entry.tabIndex,
    ]);
    expect(entries).toEqual([
      ["listitem", "One", "2", "1/3", 0],
      ["listitem", "Two", "3", "2/3", 0],
      ["listitem", "Three", "4", "3/3", 0],
    ]);

    all(".toc-item")[1].focus();
    press(" ");
    expect(HTMLElement.prototype.scrollTo).toHaveBeenCalledWith({ top: 0, behavior: "smooth" });
    expect(focused().className).toBe("content");
  });

  it("names its landmark after the folder and marks the active file", async () => {
    await renderWithTabs("a.md");
    host.files.set("/docs/b.md", "text of b");
    host.folders.set("/docs", ["/docs/a.md", "/docs/b.md"]);
    host.dialogAnswers.push("/docs");
    fireEvent.keyDown(window, { key: "k", ctrlKey: true });
    await settle();
    expect(nameOf(element(".sidebar"))).toBe("docs");
    const files = () =>
      all(".file-item").map((item) => [
        item.getAttribute("role"),
        item.textContent,
        item.getAttribute("aria-current"),
      ]);
    expect(element(".file-icon").getAttribute("aria-hidden")).toBe("true");
    expect(files()).toEqual([
      ["link", "📝a.md", "page"],
      ["link", "📝b.md", null],
    ]);

    all(".file-item")[1].focus();
    press("Enter");
    await settle();
    expect(activeTabName()).toBe("b.md");
    expect(files().map(([, , current]) => current)).toEqual([null, "page"]);
    expect(focused().className).toBe("content");
  });
});

describe("dialogs", () => {
  async function showHelp() {
    await renderWithTabs("a.md");
    press("F1");
    return element('[role="dialog"]');
  }

  it("are modal, named by their title, and keep Tab inside", async () => {
    const dialog = await showHelp();
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(focused()).toBe(dialog);
    expect(all(".help-section > h4").map((heading) => heading.getAttribute("aria-level"))).toEqual(
      Array(5).fill("3"),
    );
    // The close button is the dialog's only stop: Tab and Shift+Tab stay on it.
    press("Tab", { shiftKey: true });
    expect(focused().className).toBe("dialog-close");
    expect(nameOf(focused())).toBe("Close");
    press("Tab");
    expect(focused().className).toBe("dialog-close");
  });

  it.each([
    { how: "the close button", close: () => fireEvent.click(element(".dialog-close")) },
    { how: "the backdrop", close: () => fireEvent.click(element(".dialog-overlay")) },
  ])("give the focus back when closed by $how", async ({ close }) => {
    await showHelp();
    press("Escape");
    expect(document.querySelector(".dialog")).not.toBeNull();
    close();
    expect(document.querySelector(".dialog")).toBeNull();
    expect(focused().className).toBe("content");
  });
});

describe("find bar", () => {
  it("labels its input and announces its status", async () => {
    await renderWithTabs("a.md");
    fireEvent.keyDown(window, { key: "f", ctrlKey: true });
    const input = element(".search-input");
    expect(nameOf(input)).toBe("Search in file");
    fireEvent.change(input, { target: { value: "text" } });
    expect(element(".search-status").getAttribute("role")).toBe("status");
  });

  it("a step taken from elsewhere hands the focus to the document", async () => {
    await renderWithTabs("a.md");
    fireEvent.keyDown(window, { key: "f", ctrlKey: true });
    fireEvent.change(element(".search-input"), { target: { value: "t" } });
    element(".search-input").focus();
    press("Enter");
    expect(element(".search-status").textContent).toBe("2/2");
    expect(focused().className).toBe("search-input");
    element(".search-clear").focus();
    press("Enter");
    expect(element(".search-status").textContent).toBe("1/2");
    expect(focused().className).toBe("content");
  });
});
