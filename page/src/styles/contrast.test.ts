import { wcagContrast } from "culori";
import { describe, expect, test } from "vitest";
import { THEMES, appSheet } from "./testing/sheet";
import type { Theme } from "./testing/sheet";

const sheet = appSheet();

// WCAG 2.2 AA: text, and the edges of controls and focus indicators.
const TEXT = 4.5;
const NON_TEXT = 3;

// A colour as the sheet gives it: a rule's property, or a palette entry.
type Source = [selector: string, property: string] | `--${string}`;

const colourOf = (source: Source, theme: Theme) =>
  typeof source === "string"
    ? sheet.propertyColour(source, theme)
    : sheet.colour(source[0], source[1], theme);

const BODY: Source = ["body", "background"];
const SIDEBAR: Source = [".sidebar", "background"];
const DROPDOWN: Source = [".menu-dropdown", "background"];
const FIND_BAR: Source = [".search-bar", "background"];
const DIALOG: Source = [".dialog", "background"];
const CODE_BLOCK: Source = [".markdown-body pre", "background"];

const ROLES: [role: string, foreground: Source, background: Source, minimum: number][] = [
  // Interface text.
  ["menu trigger", [".menu-trigger", "color"], [".menubar", "background"], TEXT],
  [
    "open menu's trigger",
    [".menu-trigger.active", "color"],
    [".menu-trigger.active", "background"],
    TEXT,
  ],
  ["menu item", [".menu-item", "color"], DROPDOWN, TEXT],
  ["hovered menu item", [".menu-item", "color"], [".menu-item:hover", "background"], TEXT],
  ["shortcut hint", [".menu-shortcut", "color"], DROPDOWN, TEXT],
  [
    "shortcut hint of a hovered item",
    [".menu-shortcut", "color"],
    [".menu-item:hover", "background"],
    TEXT,
  ],
  ["menu group label", [".menu-label", "color"], DROPDOWN, TEXT],
  ["contents label", [".toc-label", "color"], SIDEBAR, TEXT],
  ["folder label", [".folder-label", "color"], SIDEBAR, TEXT],
  ["contents entry", [".toc-item", "color"], SIDEBAR, TEXT],
  ["contents sub-entry, level 3", [".toc-level-3", "color"], SIDEBAR, TEXT],
  ["contents sub-entry, level 4", [".toc-level-4", "color"], SIDEBAR, TEXT],
  ["hovered contents entry", [".toc-item:hover", "color"], [".toc-item:hover", "background"], TEXT],
  ["opened file", [".file-item.opened", "color"], SIDEBAR, TEXT],
  ["empty sidebar hint", [".sidebar-empty", "color"], SIDEBAR, TEXT],
  ["tab label", ["body", "color"], [".tab", "background"], TEXT],
  ["hovered tab label", ["body", "color"], [".tab:hover", "background"], TEXT],
  ["active tab label", ["body", "color"], [".tab.active", "background"], TEXT],
  ["tab close button", [".tab-close", "color"], [".tab", "background"], TEXT],
  ["active tab close button", [".tab-close", "color"], [".tab.active", "background"], TEXT],
  ["find input text", [".search-input", "color"], [".search-input", "background"], TEXT],
  [
    "find placeholder",
    [".search-input::placeholder", "color"],
    [".search-input", "background"],
    TEXT,
  ],
  ["find status", [".search-status", "color"], FIND_BAR, TEXT],
  ["find clear button", [".search-clear", "color"], FIND_BAR, TEXT],
  ["empty state", [".empty-state", "color"], BODY, TEXT],
  ["empty state title", [".empty-state h1", "color"], BODY, TEXT],
  ["primary button", [".btn-primary", "color"], [".btn-primary", "background"], TEXT],
  ["dialog title", ["body", "color"], DIALOG, TEXT],
  ["dialog close button", [".dialog-close", "color"], DIALOG, TEXT],
  ["About caption", [".about-body > p", "color"], DIALOG, TEXT],
  ["About section label", [".about-section strong", "color"], DIALOG, TEXT],
  ["About link", [".about-section a", "color"], DIALOG, TEXT],
  ["About support text", [".about-support", "color"], DIALOG, TEXT],
  [
    "support button",
    [".about-support .support-link", "color"],
    [".about-support .support-link", "background"],
    TEXT,
  ],
  ["Help heading", [".help-section h4", "color"], DIALOG, TEXT],
  ["Help text", [".help-section p", "color"], DIALOG, TEXT],
  // The document.
  ["body text", ["body", "color"], BODY, TEXT],
  ["document link", [".markdown-body a", "color"], BODY, TEXT],
  ["block quote", [".markdown-body blockquote", "color"], BODY, TEXT],
  ["inline code", ["body", "color"], [".markdown-body code", "background"], TEXT],
  ["table header cell", ["body", "color"], [".markdown-body th", "background"], TEXT],
  ["untokenised code", [".markdown-body pre code.hljs", "color"], CODE_BLOCK, TEXT],
  ["find match", "--find-match-fg", "--find-match-bg", TEXT],
  ["current find match", "--find-current-fg", "--find-current-bg", TEXT],
  // Edges of controls and focus indicators.
  ["find input edge", [".search-input", "border"], FIND_BAR, NON_TEXT],
  ["focused find input edge", [".search-input:focus", "border-color"], FIND_BAR, NON_TEXT],
  ["primary button", [".btn-primary", "background"], BODY, NON_TEXT],
  [
    "task box edge",
    ['.markdown-body .task-list-item input[type="checkbox"]', "border"],
    BODY,
    NON_TEXT,
  ],
  [
    "done task box",
    ['.markdown-body .task-list-item input[type="checkbox"]:checked', "background"],
    BODY,
    NON_TEXT,
  ],
  [
    "tab strip scroll bar",
    [".tab-bar::-webkit-scrollbar-thumb", "background"],
    [".tab-bar", "background"],
    NON_TEXT,
  ],
  ...(
    [
      ["the menu bar", [".menubar", "background"]],
      ["an open menu's trigger", [".menu-trigger.active", "background"]],
      ["a menu", DROPDOWN],
      ["a hovered menu item", [".menu-item:hover", "background"]],
      ["the sidebar", SIDEBAR],
      ["a hovered sidebar entry", [".toc-item:hover", "background"]],
      ["a tab", [".tab", "background"]],
      ["the active tab", [".tab.active", "background"]],
      ["the find input", [".search-input", "background"]],
      ["a hovered close button", [".tab-close:hover", "background"]],
      ["the document", BODY],
      ["a dialog", DIALOG],
    ] as [string, Source][]
  ).map(
    ([place, background]) =>
      [
        `focus ring on ${place}`,
        [":focus-visible", "outline"],
        background,
        NON_TEXT,
      ] as (typeof ROLES)[number],
  ),
];

const ratio = (foreground: string, background: string) => wcagContrast(foreground, background);

describe.each(THEMES)("the %s palette", (theme) => {
  test.each(ROLES)("%s", (_, foreground, background, minimum) => {
    expect(ratio(colourOf(foreground, theme), colourOf(background, theme))).toBeGreaterThanOrEqual(
      minimum,
    );
  });

  const tokenRules = sheet
    .declarations("color")
    .filter(({ selector }) => selector.includes(".hljs-"))
    .map(({ selector }) => selector);

  test("the sheet's token rules are found", () => {
    expect(tokenRules.length).toBeGreaterThanOrEqual(20);
  });

  test.each(tokenRules)("token %s on the code block", (selector) => {
    // The dark theme keeps its classic dimmed comments.
    const dimComment = theme === "dark" && /hljs-(comment|quote)$/.test(selector);
    expect(
      ratio(sheet.colour(selector, "color", theme), colourOf(CODE_BLOCK, theme)),
    ).toBeGreaterThanOrEqual(dimComment ? NON_TEXT : TEXT);
  });

  test("document links are told from body text by more than colour", () => {
    const apart = ratio(
      colourOf([".markdown-body a", "color"], theme),
      colourOf(["body", "color"], theme),
    );
    if (apart < NON_TEXT)
      expect(sheet.declared(".markdown-body a", "text-decoration")).toMatch(/underline/);
  });
});

describe("focus", () => {
  test("no rule takes a focus outline away", () => {
    const removed = sheet
      .declarations("outline")
      .filter(({ value }) => /^(none|0)\b/.test(value.trim()));
    expect(removed).toEqual([]);
  });

  test.each([".btn-primary:focus-visible", ".about-support .support-link:focus-visible"])(
    "the ring of the accent-filled %s sits outside it",
    (selector) => {
      expect(Number.parseFloat(sheet.declared(selector, "outline-offset") ?? "0")).toBeGreaterThan(
        0,
      );
    },
  );
});
