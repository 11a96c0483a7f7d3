// @vitest-environment jsdom
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, beforeAll, describe, expect, test } from "vitest";

const folder = path.dirname(fileURLToPath(import.meta.url));

// The sheet as the bundler sees it: every @import replaced by its file.
function bundledSheet(file: string): string {
  return fs
    .readFileSync(path.join(folder, file), "utf8")
    .replace(/@import "\.\/([^"]+)";/g, (_, imported: string) => bundledSheet(imported));
}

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
    "#228be6",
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
    "#ab7b4c",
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

describe("rules", () => {
  const styleOf = (html: string, selector: string) => {
    document.body.innerHTML = html;
    return getComputedStyle(document.body.querySelector(selector)!);
  };

  test.each(["dark", "light", "warm"])("token colours stay fixed in the %s theme", (theme) => {
    document.documentElement.setAttribute("data-theme", theme);
    const keyword = styleOf(
      '<div class="markdown-body"><span class="hljs-keyword">if</span></div>',
      "span",
    );
    expect(keyword.color).toBe("rgb(203, 166, 247)");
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
