// @vitest-environment jsdom
import { cleanup, fireEvent } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { openWithSystem } from "./host/loadOpener";
import { installFakeHost } from "./testing/fakeHost";
import { all, element, renderReader } from "./testing/renderReader";

vi.mock("./host/bridge", () => ({ invoke: vi.fn() }));
vi.mock("./host/dialog", () => ({ open: vi.fn() }));
vi.mock("./host/loadOpener", () => ({ openWithSystem: vi.fn() }));
vi.mock("./markdown/MarkdownView", () => import("./testing/MarkdownViewStub"));

beforeEach(() => {
  localStorage.clear();
  installFakeHost();
  vi.mocked(openWithSystem).mockClear();
});
afterEach(cleanup);

type DialogName = "About quillview" | "Help / Panduan";

async function showDialog(name: DialogName) {
  await renderReader();
  const help = all(".menu-trigger").find((trigger) => trigger.textContent === "Help")!;
  fireEvent.click(help);
  const item = all(".menu-item").find((entry) => entry.textContent === name)!;
  fireEvent.click(item);
}

function overlays(): HTMLElement[] {
  return all(".dialog-overlay");
}

describe("frame", () => {
  it.each([
    {
      name: "About quillview" as const,
      dialogClass: "dialog",
      bodyClass: "dialog-body about-body",
    },
    {
      name: "Help / Panduan" as const,
      dialogClass: "dialog dialog-wide",
      bodyClass: "dialog-body",
    },
  ])("$name sits after the body with its header and body", async (frame) => {
    await showDialog(frame.name);
    const overlay = element(".app > .dialog-overlay");
    expect(overlay.previousElementSibling?.className).toBe("body");
    const dialog = overlay.firstElementChild as HTMLElement;
    expect(dialog.className).toBe(frame.dialogClass);
    expect([...dialog.children].map((child) => child.className)).toEqual([
      "dialog-header",
      frame.bodyClass,
    ]);
    expect(element(".dialog-header > h2").textContent).toBe(frame.name);
    expect(element(".dialog-header > button.dialog-close").textContent).toBe("×");
  });

  const closing = [
    {
      how: "a click on the overlay",
      act: () => fireEvent.click(element(".dialog-overlay")),
      open: false,
    },
    { how: "the close button", act: () => fireEvent.click(element(".dialog-close")), open: false },
    {
      how: "a click on its text",
      act: () => fireEvent.click(element(".dialog-body p")),
      open: true,
    },
    {
      how: "a click on its header",
      act: () => fireEvent.click(element(".dialog-header h2")),
      open: true,
    },
    { how: "Escape", act: () => fireEvent.keyDown(window, { key: "Escape" }), open: true },
  ];
  const names: DialogName[] = ["About quillview", "Help / Panduan"];
  it.each(names.flatMap((name) => closing.map((step) => ({ name, ...step }))))(
    "$name after $how is open: $open",
    async ({ name, act, open }) => {
      await showDialog(name);
      act();
      expect(overlays()).toHaveLength(open ? 1 : 0);
    },
  );
});

describe("About", () => {
  it("shows the program, its credits and its support request", async () => {
    await showDialog("About quillview");
    const body = element(".about-body");
    expect([...body.children].map((child) => [child.tagName, child.className])).toEqual([
      ["DIV", "about-icon"],
      ["H3", ""],
      ["P", ""],
      ["P", ""],
      ["DIV", "about-section"],
      ["DIV", "about-section"],
      ["DIV", "about-section"],
      ["DIV", "about-section"],
      ["DIV", "about-support"],
    ]);
    const [icon, heading, description, credits] = [...body.children] as HTMLElement[];
    expect(icon.textContent).toBe("M");
    expect(heading.textContent).toBe("quillview v1.0.1");
    expect(description.textContent).toBe(
      "Lightweight Markdown reader for Windows. Built with C++, GTK, WebKitGTK and React.",
    );
    expect(credits.textContent).toBe("AI assisted development — Claude");
    expect(credits.style.fontSize).toBe("11px");
    expect(credits.style.color).toBe("var(--text-secondary)");
    expect(credits.style.marginTop).toBe("8px");

    expect(
      all(".about-section").map((section) => [
        section.children[0].tagName,
        section.children[0].textContent,
        section.children[1].tagName,
        section.children[1].textContent,
      ]),
    ).toEqual([
      ["STRONG", "Creator", "P", "corvexlab"],
      ["STRONG", "Website", "P", "https://corvexlab.com/quillview"],
      ["STRONG", "GitHub", "P", "@corvexlab"],
      ["STRONG", "License", "P", "MIT"],
    ]);
    expect(all(".about-support > p").map((paragraph) => paragraph.textContent)).toEqual([
      "QuillView gratis dan open-source.",
      "Jika aplikasi ini bermanfaat, dukung pengembang agar terus berinovasi:",
      "☕ Dukung via GitHub Sponsors",
    ]);
    expect(element(".about-support a.support-link").textContent).toBe(
      "☕ Dukung via GitHub Sponsors",
    );
  });

  it.each([
    { text: "https://corvexlab.com/quillview", address: "https://corvexlab.com/quillview" },
    { text: "@corvexlab", address: "https://github.com/corvexlab" },
    { text: "☕ Dukung via GitHub Sponsors", address: "https://github.com/sponsors/corvexlab" },
  ])("the link $text opens $address and leaves the dialog open", async ({ text, address }) => {
    await showDialog("About quillview");
    const link = all(".about-body a").find((anchor) => anchor.textContent === text)!;
    expect(link.getAttribute("href")).toBe("#");
    expect(link.hasAttribute("target")).toBe(false);
    const notPrevented = fireEvent.click(link);
    expect(notPrevented).toBe(false);
    expect(vi.mocked(openWithSystem).mock.calls).toEqual([[address]]);
    expect(overlays()).toHaveLength(1);
  });
});

describe("Help", () => {
  it("shows five sections of headed paragraphs", async () => {
    await showDialog("Help / Panduan");
    expect(
      all(".dialog-wide .dialog-body > .help-section").map((section) => [
        section.children[0].tagName,
        section.children[0].textContent,
        section.children[1].tagName,
        section.children[1].innerHTML,
      ]),
    ).toEqual([
      [
        "H4",
        "📂 Membuka File",
        "P",
        "<strong>File → Open File</strong> atau <strong>Ctrl+O</strong>. Pilih file .md.",
      ],
      [
        "H4",
        "📁 Membuka Folder",
        "P",
        "<strong>File → Open Folder</strong> atau <strong>Ctrl+K</strong> untuk menampilkan file .md di sidebar.",
      ],
      [
        "H4",
        "🕐 Recent Files",
        "P",
        "File yang pernah dibuka muncul di <strong>File → Recent Files</strong>.",
      ],
      [
        "H4",
        "🔍 Pencarian",
        "P",
        "<strong>Ctrl+F</strong> buka search. <strong>Enter/ArrowDown</strong> next, " +
          "<strong>Shift+Enter/ArrowUp</strong> prev. <strong>Escape</strong> tutup.",
      ],
      [
        "H4",
        "📄 Tab",
        "P",
        "Tab per file. Tutup dengan <strong>Ctrl+W</strong> atau klik <strong>×</strong>.",
      ],
    ]);
  });
});
