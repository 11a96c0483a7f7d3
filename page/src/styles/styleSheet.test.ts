// @vitest-environment jsdom
import { converter } from "culori";
import { afterEach, beforeAll, describe, expect, test } from "vitest";
import { appSheet, bundledSheet } from "./testing/sheet";

const PALETTES = {
  dark: [
    "#1e1e2e",
    "#181825",
    "#313244",
    "#cdd6f4",
    "#6c7086",
    "#89b4fa",
    "#252536",
    "#45475a",
    "#45475a",
    "#11111b",
  ],
  light: [
    "#ffffff",
    "#f8f9fa",
    "#e9ecef",
    "#212529",
    "#868e96",
    "#1466ae",
    "#f1f3f5",
    "#dee2e6",
    "#e9ecef",
    "#f8f9fa",
  ],
  warm: [
    "#faf6ef",
    "#f5f0e8",
    "#ede6d8",
    "#3c3c3c",
    "#8a7f6e",
    "#7c5937",
    "#f0e9dd",
    "#e0d6c4",
    "#ede6d8",
    "#f5f0e8",
  ],
};
const PROPERTIES = [
  "--bg",
  "--sidebar",
  "--surface",
  "--text",
  "--text-dim",
  "--accent",
  "--tab-bg",
  "--border",
  "--hover",
  "--menubar-bg",
];

const palette = () => {
  const style = getComputedStyle(document.documentElement);
  return PROPERTIES.map((property) => style.getPropertyValue(property).trim());
};

beforeAll(() => {
  const style = document.createElement("style");
  style.textContent = bundledSheet("app.css");
  document.head.append(style);
});
afterEach(() => {
  document.documentElement.removeAttribute("data-theme");
  document.body.innerHTML = "";
});

describe("palettes", () => {
  test("every import resolves and the sheet parses", () => {
    expect(bundledSheet("app.css")).not.toContain("@import");
    expect(document.styleSheets[0].cssRules.length).toBeGreaterThan(100);
  });

  test.each(Object.entries(PALETTES))("%s", (theme, colours) => {
    document.documentElement.setAttribute("data-theme", theme);
    expect(palette()).toEqual(colours);
  });

  test.each([
    ["no theme", null],
    ["an unknown theme", "solarized"],
  ])("%s shows the dark palette", (_, theme) => {
    if (theme) document.documentElement.setAttribute("data-theme", theme);
    expect(palette()).toEqual(PALETTES.dark);
  });
});

const sheet = appSheet();

// Degrees around the perceptual colour wheel.
function hueDistance(one: string, other: string): number {
  const hue = (colour: string) => converter("oklch")(colour)?.h ?? Number.NaN;
  const apart = Math.abs(hue(one) - hue(other)) % 360;
  return Math.min(apart, 360 - apart);
}

describe("rules", () => {
  const styleOf = (html: string, selector: string) => {
    document.body.innerHTML = html;
    return getComputedStyle(document.body.querySelector(selector)!);
  };

  // The computed style of this test's DOM leaves var() unresolved, so token
  // colours are read from the sheet itself.
  test.each([
    [".hljs-keyword", "#cba6f7"],
    [".hljs-selector-tag", "#cba6f7"],
    [".hljs-type", "#cba6f7"],
    [".hljs-string", "#a6e3a1"],
    [".hljs-addition", "#a6e3a1"],
    [".hljs-number", "#fab387"],
    [".hljs-literal", "#fab387"],
    [".hljs-comment", "#6c7086"],
    [".hljs-quote", "#6c7086"],
    [".hljs-function", "#89b4fa"],
    [".hljs-title", "#89b4fa"],
    [".hljs-section", "#89b4fa"],
    [".hljs-variable", "#f9e2af"],
    [".hljs-attr", "#f9e2af"],
    [".hljs-attribute", "#f9e2af"],
    [".hljs-built_in", "#f38ba8"],
    [".hljs-name", "#f38ba8"],
    [".hljs-selector-class", "#f38ba8"],
    [".hljs-meta", "#89dceb"],
    [".hljs-tag", "#89dceb"],
    [".hljs-deletion", "#f38ba8"],
  ])("%s keeps its dark colour; light and warm show their own in its hue", (token, colour) => {
    const selector = `.markdown-body ${token}`;
    expect(sheet.colour(selector, "color", "dark")).toBe(colour);
    for (const theme of ["light", "warm"] as const) {
      const own = sheet.colour(selector, "color", theme);
      expect(own, theme).not.toBe(colour);
      // Comments are greys, whose hue means nothing.
      if (!/comment|quote/.test(token)) expect(hueDistance(own, colour), theme).toBeLessThan(20);
    }
  });

  test("an aligned table cell keeps its own alignment", () => {
    const html =
      '<div class="markdown-body"><table><tr><td style="text-align:right">a</td><td>b</td></tr></table></div>';
    expect(styleOf(html, "td").textAlign).toBe("right");
    expect(styleOf(html, "td + td").textAlign).toBe("left");
  });

  test("the active tab keeps the page background while hovered", () => {
    const css = bundledSheet("app.css");
    expect(css).toMatch(/\.tab\.active,\s*\.tab\.active:hover\s*\{[^}]*background: var\(--bg\)/);
  });

  test("hovered contents entries of every level turn to the accent colour", () => {
    const css = bundledSheet("app.css");
    const hover = css.indexOf(".toc-item:hover");
    expect(hover).toBeGreaterThan(css.indexOf(".toc-level-4"));
    expect(css.slice(hover)).toMatch(/^\.toc-item:hover\s*\{[^}]*color: var\(--accent\)/);
  });
});
