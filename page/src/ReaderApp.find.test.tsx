// @vitest-environment jsdom
import { act, cleanup, fireEvent } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";
import { markdownRenders } from "./testing/MarkdownViewStub";
import { all, element, renderReader, settle } from "./testing/renderReader";

vi.mock("./host/bridge", () => ({ invoke: vi.fn() }));
vi.mock("./host/dialog", () => ({ open: vi.fn() }));
vi.mock("./host/loadOpener", () => ({ openWithSystem: vi.fn() }));
vi.mock("./markdown/MarkdownView", () => import("./testing/MarkdownViewStub"));
// The count's slices follow the test's clock.
vi.mock("./hooks/nextTask", () => ({
  nextTask: (callback: () => void) => {
    const timer = setTimeout(callback, 0);
    return () => clearTimeout(timer);
  },
}));

let host: FakeHost;
const scrollTo = vi.fn();

beforeEach(() => {
  localStorage.clear();
  host = installFakeHost();
  scrollTo.mockClear();
  HTMLElement.prototype.scrollTo = scrollTo as unknown as HTMLElement["scrollTo"];
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

async function renderWithWelcome(text: string) {
  host.samplePath = "/app/welcome.md";
  host.files.set(host.samplePath, text);
  await renderReader();
}

/** Presses Ctrl+F and lets the focus timer fire; answers whether the default was prevented. */
function pressFind(init: Partial<KeyboardEventInit> = { key: "f", ctrlKey: true }): boolean {
  const notPrevented = fireEvent.keyDown(window, init);
  act(() => vi.advanceTimersByTime(50));
  return !notPrevented;
}

function input(): HTMLInputElement {
  return element(".search-bar .search-input") as HTMLInputElement;
}

function type(text: string) {
  fireEvent.change(input(), { target: { value: text } });
}

function status(): string | null {
  return document.querySelector(".search-status")?.textContent ?? null;
}

describe("opening and closing", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  it("opens on Ctrl+F and focuses the input 50 ms later", async () => {
    await renderWithWelcome("text");
    const notPrevented = fireEvent.keyDown(window, { key: "f", ctrlKey: true });
    expect(notPrevented).toBe(false);
    expect(document.activeElement).not.toBe(input());
    act(() => vi.advanceTimersByTime(49));
    expect(document.activeElement).not.toBe(input());
    act(() => vi.advanceTimersByTime(1));
    expect(document.activeElement).toBe(input());
  });

  it("selects the whole query when pressed again on an open bar", async () => {
    await renderWithWelcome("text");
    pressFind();
    type("abc");
    input().blur();
    expect(pressFind({ key: "f", metaKey: true })).toBe(true);
    expect(document.activeElement).toBe(input());
    expect([input().selectionStart, input().selectionEnd]).toEqual([0, 3]);
    expect(all(".search-bar")).toHaveLength(1);
  });

  it("ignores Ctrl+F with Shift held", async () => {
    await renderWithWelcome("text");
    expect(pressFind({ key: "F", ctrlKey: true, shiftKey: true })).toBe(false);
    expect(all(".search-bar")).toHaveLength(0);
  });

  it.each([
    { how: "Escape", close: () => fireEvent.keyDown(window, { key: "Escape" }) },
    { how: "the close button", close: () => fireEvent.click(element(".search-clear")) },
  ])("closes and forgets the query on $how", async ({ close }) => {
    await renderWithWelcome("text");
    pressFind();
    type("te");
    close();
    expect(all(".search-bar")).toHaveLength(0);
    pressFind();
    expect(input().value).toBe("");
    expect(status()).toBeNull();
  });

  it("does not prevent Escape's default action", async () => {
    await renderWithWelcome("text");
    pressFind();
    expect(fireEvent.keyDown(window, { key: "Escape" })).toBe(true);
  });
});

describe("counting and stepping", () => {
  beforeEach(async () => {
    vi.useFakeTimers();
  });

  it("lays out the bar and counts overlapping matches", async () => {
    await renderWithWelcome("aaaa");
    pressFind();
    const bar = element(".main > .search-bar");
    expect(bar.previousElementSibling?.className).toBe("tab-bar");
    expect(bar.nextElementSibling?.className).toBe("content");
    expect(input().placeholder).toBe("Search in file...");
    expect(input().type).toBe("text");
    expect(element(".search-clear").title).toBe("Close (Escape)");
    expect(status()).toBeNull();

    type("AA");
    expect([...bar.children].map((child) => [child.className, child.textContent])).toEqual([
      ["search-icon", "🔍"],
      ["search-input", ""],
      ["search-status", "1/3"],
      ["search-clear", "✕"],
    ]);
    type("b");
    expect(status()).toBe("No results");
    expect(scrollTo).not.toHaveBeenCalled();
  });

  it.each([
    { where: "the input", target: () => input() },
    { where: "a button", target: () => element(".search-clear") },
    { where: "the page", target: () => document.body },
  ])("Enter on $where steps exactly once", async ({ target }) => {
    await renderWithWelcome("one x\ntwo x\nthree x");
    pressFind();
    type("x");
    const notPrevented = fireEvent.keyDown(target(), { key: "Enter" });
    expect(notPrevented).toBe(false);
    expect(status()).toBe("2/3");
    expect(all(".search-bar")).toHaveLength(1);
    fireEvent.keyDown(target(), { key: "Enter", shiftKey: true });
    expect(status()).toBe("1/3");
    fireEvent.keyDown(target(), { key: "Enter", shiftKey: true });
    expect(status()).toBe("3/3");
    expect(scrollTo).toHaveBeenCalledTimes(3);
  });

  it.each([
    { key: "ArrowDown", expected: "2/3" },
    { key: "ArrowUp", expected: "3/3" },
  ])("$key in the input steps to $expected", async ({ key, expected }) => {
    await renderWithWelcome("x x x");
    pressFind();
    type("x");
    expect(fireEvent.keyDown(input(), { key })).toBe(false);
    expect(status()).toBe(expected);
  });

  it.each(["Enter", "ArrowDown", "ArrowUp"])("%s without matches changes nothing", async (key) => {
    await renderWithWelcome("text");
    pressFind();
    type("zzz");
    fireEvent.keyDown(input(), { key });
    expect(status()).toBe("No results");
    expect(scrollTo).not.toHaveBeenCalled();
  });

  it("leaves Enter alone while the query is empty", async () => {
    await renderWithWelcome("text");
    pressFind();
    expect(fireEvent.keyDown(document.body, { key: "Enter" })).toBe(true);
  });

  it.each([
    { matchLine: 2, offset: 0 },
    { matchLine: 10, offset: 144 },
  ])("a match on line $matchLine scrolls the content to $offset", async ({ matchLine, offset }) => {
    const lines = Array.from({ length: 12 }, () => "filler");
    lines[matchLine - 1] = "needle";
    await renderWithWelcome(`needle first\n${lines.slice(1).join("\n")}`);
    pressFind();
    type("needle");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(scrollTo.mock.contexts[0]).toBe(element(".content"));
    expect(scrollTo).toHaveBeenLastCalledWith({ top: offset, behavior: "smooth" });
  });

  it("keeps the index across a document switch and shows it modulo the new count", async () => {
    await renderWithWelcome("x ".repeat(10));
    host.files.set("/short.md", "x x x");
    pressFind();
    type("x");
    for (let step = 0; step < 7; step += 1) fireEvent.keyDown(input(), { key: "ArrowDown" });
    expect(status()).toBe("8/10");

    host.dialogAnswers.push("/short.md");
    fireEvent.keyDown(window, { key: "o", ctrlKey: true });
    await settle();
    expect(status()).toBe("2/3");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(status()).toBe("3/3");
  });

  it("does not redraw the document while the query is typed or stepped", async () => {
    await renderWithWelcome("x x x");
    pressFind();
    const before = markdownRenders.count;
    type("x");
    fireEvent.keyDown(input(), { key: "Enter" });
    type("x ");
    expect(markdownRenders.count).toBe(before);
  });
});

describe("a document too long to count in one go", () => {
  // Enough lines for several stretches of the count.
  const LINES = 20_000;
  const text = "the line\n".repeat(LINES);
  let clock = 0;

  beforeEach(() => {
    vi.useFakeTimers();
    // Every look at the clock finds a stretch's time gone, so the count takes many turns.
    vi.spyOn(performance, "now").mockImplementation(() => (clock += 10));
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  const countRest = () => act(() => vi.runAllTimers());

  it("shows the first match at once and the count once it is known", async () => {
    await renderWithWelcome(text);
    pressFind();
    type("line");
    expect(status()).toBe("1/…");
    countRest();
    expect(status()).toBe(`1/${LINES}`);
  });

  it("steps among the matches found so far while the rest is counted", async () => {
    await renderWithWelcome(text);
    pressFind();
    type("the");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(status()).toBe("2/…");
    fireEvent.keyDown(input(), { key: "ArrowUp" });
    expect(status()).toBe("1/…");
    expect(scrollTo).toHaveBeenLastCalledWith({ top: 0, behavior: "smooth" });
  });

  it("a step back from the first match waits for the count and lands on the last", async () => {
    await renderWithWelcome(text);
    pressFind();
    type("the");
    fireEvent.keyDown(input(), { key: "ArrowUp" });
    expect(status()).toBe(`${LINES}/${LINES}`);
    expect(scrollTo).toHaveBeenLastCalledWith({
      top: (LINES - 4) * 24,
      behavior: "smooth",
    });
  });

  it("the document is lowered once as the bar opens, kept while it stays open, and anew once reopened", async () => {
    await renderWithWelcome(text);
    const lowerCase = String.prototype.toLowerCase;
    let lowered = 0;
    vi.spyOn(String.prototype, "toLowerCase").mockImplementation(function (this: string) {
      // Only the document's stretches are long; the page lowers short names as well.
      if (this.length > 1000) lowered += this.length;
      return lowerCase.call(this);
    });
    pressFind();
    countRest();
    expect(lowered).toBe(text.length);
    type("line");
    countRest();
    type("");
    type("l");
    countRest();
    expect(status()).toBe(`1/${LINES}`);
    expect(lowered).toBe(text.length);
    fireEvent.keyDown(window, { key: "Escape" });
    pressFind();
    type("l");
    countRest();
    expect(lowered).toBe(2 * text.length);
  });

  it("one letter in a document lowered ahead has its count at once, and steps on while it is scanned", async () => {
    await renderWithWelcome(text);
    pressFind();
    countRest();
    type("T");
    expect(status()).toBe(`1/${LINES}`);
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(status()).toBe(`2/${LINES}`);
    expect(scrollTo).toHaveBeenLastCalledWith({ top: 0, behavior: "smooth" });
  });

  it("a new query drops the count of the old one", async () => {
    await renderWithWelcome(text);
    pressFind();
    type("line");
    type("zzz");
    expect(status()).toBe("…");
    countRest();
    expect(status()).toBe("No results");
  });
});
