// @vitest-environment jsdom
import { cleanup, fireEvent } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { invoke } from "./host/bridge";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";
import { markdownRenders } from "./testing/MarkdownViewStub";
import {
  activeTabName,
  all,
  element,
  renderReader,
  settle,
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
  document.documentElement.removeAttribute("data-theme");
  host = installFakeHost();
});
afterEach(cleanup);

function trigger(label: "File" | "Help"): HTMLElement {
  const found = all(".menubar > .menu-trigger").find((item) => item.textContent === label);
  if (!found) throw new Error(`no trigger ${label}`);
  return found;
}

function dropdown(): HTMLElement | null {
  return document.querySelector<HTMLElement>(".menubar > .menu-dropdown");
}

function entry(text: string): HTMLElement {
  const found = all(".menu-dropdown > *").find(
    (item) => (item.firstElementChild ?? item).textContent === text,
  );
  if (!found) throw new Error(`no menu entry ${text}`);
  return found;
}

/** Each row of the open dropdown as its classes, its label and its hint. */
function rows(): [string, string, string?][] {
  return [...dropdown()!.children].map((row) => {
    const hint = row.querySelector(".menu-shortcut")?.textContent;
    const label = (row.firstElementChild ?? row).textContent!;
    return hint === undefined ? [row.className, label] : [row.className, label, hint];
  });
}

async function renderWithDocument() {
  host.samplePath = "/app/welcome.md";
  host.files.set(host.samplePath, "welcome text");
  await renderReader();
}

describe("opening and closing menus", () => {
  it("toggles a menu with its trigger and switches between menus", async () => {
    await renderReader();
    expect(dropdown()).toBeNull();

    fireEvent.click(trigger("File"));
    expect(trigger("File").className).toBe("menu-trigger active");
    expect(entry("Open File")).toBeTruthy();

    fireEvent.click(trigger("Help"));
    expect(trigger("File").className).toBe("menu-trigger");
    expect(trigger("Help").className).toBe("menu-trigger active");
    expect(rows()).toEqual([
      ["menu-item", "Help / Panduan"],
      ["menu-item", "About quillview"],
    ]);
    expect(all(".menu-dropdown")).toHaveLength(1);

    fireEvent.click(trigger("Help"));
    expect(dropdown()).toBeNull();
  });

  it.each([
    { place: "the content area", selector: ".content", closes: true },
    { place: "the sidebar", selector: ".sidebar", closes: true },
    { place: "the menu bar", selector: ".menubar", closes: false },
    { place: "a separator", selector: ".menu-separator", closes: false },
    { place: "a menu label", selector: ".menu-label", closes: false },
  ])("a press on $place closes the menu: $closes", async ({ selector, closes }) => {
    await renderReader();
    fireEvent.click(trigger("File"));
    fireEvent.mouseDown(element(selector));
    if (closes) {
      expect(dropdown()).toBeNull();
    } else {
      // A whole click on a passive row does not close it either.
      fireEvent.click(element(selector));
      expect(dropdown()).not.toBeNull();
    }
  });

  it("keeps the menu open when a disabled entry is clicked", async () => {
    await renderReader();
    fireEvent.click(trigger("File"));
    for (const text of ["Close Tab", "(empty)"]) {
      expect(entry(text).className).toBe("menu-item disabled");
      fireEvent.click(entry(text));
      expect(dropdown()).not.toBeNull();
    }
  });
});

describe("File menu", () => {
  it("lists its entries with an empty recent-files list", async () => {
    await renderReader();
    fireEvent.click(trigger("File"));
    expect(rows()).toEqual([
      ["menu-item", "Open File", "Ctrl+O"],
      ["menu-item", "Open Folder", "Ctrl+K"],
      ["menu-separator", ""],
      ["menu-label", "Recent Files"],
      ["menu-item disabled", "(empty)"],
      ["menu-item", "Clear Recent Files"],
      ["menu-separator", ""],
      ["menu-item disabled", "Close Tab", "Ctrl+W"],
      ["menu-separator", ""],
      ["menu-label", "Theme"],
      ["menu-item", "🌙 Dark"],
      ["menu-item", "☀️ Light"],
      ["menu-item", "📖 Warm"],
      ["menu-separator", ""],
      ["menu-item", "Quit", "Alt+F4"],
    ]);
  });

  it("labels recent files by the host's separator and shows a long list whole", async () => {
    window.__QUILLVIEW_HOST__ = { separator: "\\" };
    const stored = ["C:\\notes\\a.md", "/home/me/b.md", "D:\\", ...Array(9).fill("C:\\x\\same.md")];
    localStorage.setItem("quillview-recent", JSON.stringify(stored));
    await renderReader();
    fireEvent.click(trigger("File"));
    const labels = rows().slice(4, 4 + stored.length + 1);
    expect(labels).toEqual([
      ["menu-item", "a.md"],
      ["menu-item", "/home/me/b.md"],
      ["menu-item", ""],
      ...Array(9).fill(["menu-item", "same.md"]),
      ["menu-separator", ""],
    ]);
  });

  it("does not break on a stored list that is not a list of texts", async () => {
    localStorage.setItem("quillview-recent", '{"a":1}');
    await renderReader();
    fireEvent.click(trigger("File"));
    expect(entry("(empty)")).toBeTruthy();
  });

  it("reopens a recent file, moves it to the top and closes the menu", async () => {
    localStorage.setItem("quillview-recent", '["/docs/old.md","/docs/new.md"]');
    host.files.set("/docs/new.md", "fresh");
    await renderReader();
    fireEvent.click(trigger("File"));
    fireEvent.click(entry("new.md"));
    expect(dropdown()).toBeNull();
    await settle();
    expect(tabNames()).toEqual(["new.md"]);
    expect(localStorage.getItem("quillview-recent")).toBe('["/docs/new.md","/docs/old.md"]');
    fireEvent.click(trigger("File"));
    expect(rows().slice(4, 6)).toEqual([
      ["menu-item", "new.md"],
      ["menu-item", "old.md"],
    ]);
  });

  it("clears the recent files", async () => {
    await renderWithDocument();
    fireEvent.click(trigger("File"));
    fireEvent.click(entry("Clear Recent Files"));
    expect(dropdown()).toBeNull();
    expect(localStorage.getItem("quillview-recent")).toBe("[]");
    fireEvent.click(trigger("File"));
    expect(rows().slice(4, 6)).toEqual([
      ["menu-item disabled", "(empty)"],
      ["menu-item", "Clear Recent Files"],
    ]);
  });

  it("closes the active tab", async () => {
    await renderWithDocument();
    fireEvent.click(trigger("File"));
    expect(entry("Close Tab").className).toBe("menu-item");
    fireEvent.click(entry("Close Tab"));
    expect(dropdown()).toBeNull();
    expect(tabNames()).toEqual([]);
  });

  it.each([
    { text: "Open File", options: { multiple: false } },
    { text: "Open Folder", options: { directory: true } },
  ])("$text closes the menu before the dialog answers", async ({ text, options }) => {
    await renderReader();
    fireEvent.click(trigger("File"));
    fireEvent.click(entry(text));
    expect(dropdown()).toBeNull();
    expect(host.dialogOptions).toEqual([expect.objectContaining(options)]);
  });

  it("quits through the host", async () => {
    await renderReader();
    fireEvent.click(trigger("File"));
    fireEvent.click(entry("Quit"));
    expect(vi.mocked(invoke)).toHaveBeenLastCalledWith("exit_app");
    expect(dropdown()).toBeNull();
  });
});

describe("themes", () => {
  it.each([
    { stored: null, applied: "dark" },
    { stored: "", applied: "dark" },
    { stored: "warm", applied: "warm" },
    { stored: "neon", applied: "neon" },
  ])("a stored theme of $stored starts as $applied", async ({ stored, applied }) => {
    if (stored !== null) localStorage.setItem("quillview-theme", stored);
    await renderReader();
    expect(document.documentElement.getAttribute("data-theme")).toBe(applied);
    expect(localStorage.getItem("quillview-theme")).toBe(applied);
  });

  it.each([
    { text: "🌙 Dark", theme: "dark" },
    { text: "☀️ Light", theme: "light" },
    { text: "📖 Warm", theme: "warm" },
  ])("$text applies and stores $theme", async ({ text, theme }) => {
    localStorage.setItem("quillview-theme", "neon");
    await renderReader();
    fireEvent.click(trigger("File"));
    fireEvent.click(entry(text));
    expect(dropdown()).toBeNull();
    expect(document.documentElement.getAttribute("data-theme")).toBe(theme);
    expect(localStorage.getItem("quillview-theme")).toBe(theme);
  });

  it("does not redraw the document when a menu opens or the theme changes", async () => {
    await renderWithDocument();
    expect(activeTabName()).toBe("welcome.md");
    const before = markdownRenders.count;
    fireEvent.click(trigger("File"));
    fireEvent.click(entry("☀️ Light"));
    fireEvent.click(trigger("Help"));
    expect(markdownRenders.count).toBe(before);
  });
});

describe("Help menu", () => {
  it.each([
    { text: "Help / Panduan", title: "Help / Panduan" },
    { text: "About quillview", title: "About quillview" },
  ])("$text shows its dialog", async ({ text, title }) => {
    await renderReader();
    fireEvent.click(trigger("Help"));
    fireEvent.click(entry(text));
    expect(dropdown()).toBeNull();
    expect(element(".app > .dialog-overlay .dialog-header h2").textContent).toBe(title);
  });
});
