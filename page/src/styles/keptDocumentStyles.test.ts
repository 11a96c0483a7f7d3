import postcss from "postcss";
import { describe, expect, it } from "vitest";
import { KEPT_BODY_CLASS, keptDocumentStyles } from "./keptDocumentStyles";
import { bundledSheet } from "./testing/sheet";

const selectorsOf = (css: string) => {
  const selectors: string[][] = [];
  postcss.parse(css).walkRules((rule) => {
    selectors.push(rule.selectors);
  });
  return selectors;
};

const withPlugin = (css: string) =>
  postcss([keptDocumentStyles()]).process(css, { from: undefined }).css;

describe("keptDocumentStyles", () => {
  it("gives every rule of the shown document its twin for a kept one, in the real sheet", () => {
    const sheet = bundledSheet("app.css");
    const before = selectorsOf(sheet);
    const after = selectorsOf(withPlugin(sheet));
    expect(after).toHaveLength(before.length);
    after.forEach((selectors, index) => {
      const shown = before[index].filter((selector) => selector.includes(".markdown-body"));
      const kept = shown.map((selector) =>
        selector.replaceAll(".markdown-body", `.${KEPT_BODY_CLASS}`),
      );
      expect([...selectors].sort()).toEqual([...before[index], ...kept].sort());
    });
    expect(after.flat().filter((selector) => selector.includes(KEPT_BODY_CLASS)).length).toBe(
      before.flat().filter((selector) => selector.includes(".markdown-body")).length,
    );
  });

  it.each([
    [
      "a selector list",
      ".markdown-body th,\n.a td {}",
      [".markdown-body th", ".kept-markdown-body th", ".a td"],
    ],
    [
      "the class twice",
      ".markdown-body .markdown-body p {}",
      [".markdown-body .markdown-body p", ".kept-markdown-body .kept-markdown-body p"],
    ],
    ["a longer class name", ".markdown-body-x p {}", [".markdown-body-x p"]],
    ["other rules", ".content {}", [".content"]],
  ])("%s", (_case, css, expected) => {
    expect(selectorsOf(withPlugin(css))[0]).toEqual(expected);
  });
});
