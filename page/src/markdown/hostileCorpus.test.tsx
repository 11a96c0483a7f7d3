// @vitest-environment jsdom
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, test } from "vitest";
import { normalizeAddress, passesAddressFilter } from "./testSupport/addressRule";
import { renderDocument } from "./testSupport/renderInDom";

const corpusFolder = path.join(
  path.dirname(fileURLToPath(import.meta.url)),
  "__fixtures__",
  "hostile",
);
const corpus = fs
  .readdirSync(corpusFolder)
  .filter((name) => name.endsWith(".md"))
  .map((name) => [name, fs.readFileSync(path.join(corpusFolder, name), "utf8")] as const);

// Every element the view may produce, with the attributes it may carry.
const ALLOWED_ATTRIBUTES: Record<string, string[]> = {
  a: ["href", "target", "rel"],
  blockquote: [],
  br: [],
  code: ["class"],
  del: [],
  em: [],
  h1: [],
  h2: ["id", "class"],
  h3: [],
  h4: [],
  h5: [],
  h6: [],
  hr: [],
  img: ["src", "alt", "title"],
  input: ["type", "disabled", "checked"],
  li: ["class", "id"],
  ol: ["class", "start"],
  p: [],
  pre: [],
  section: ["class", "data-footnotes"],
  span: ["class"],
  strong: [],
  sup: [],
  table: [],
  tbody: [],
  td: ["style"],
  th: ["style"],
  thead: [],
  tr: [],
  ul: ["class"],
};

const isAllowedAddress = (address: string) =>
  normalizeAddress(address) === address && passesAddressFilter(address);

// Each test renders afresh: rendered documents are unmounted after every test.
describe.each(corpus)("%s", (_, text) => {
  const renderAll = () => {
    const body = renderDocument(text);
    return { body, elements: [...body.querySelectorAll("*")] };
  };

  test("produces only the view's own elements and attributes", () => {
    const { elements } = renderAll();
    expect(elements.length).toBeGreaterThan(0);
    for (const element of elements) {
      const tag = element.tagName.toLowerCase();
      expect(Object.keys(ALLOWED_ATTRIBUTES), element.outerHTML).toContain(tag);
      for (const name of element.getAttributeNames()) {
        expect(ALLOWED_ATTRIBUTES[tag], `${name} on ${element.outerHTML}`).toContain(name);
      }
    }
  });

  test("has no event-handler attribute", () => {
    const { elements } = renderAll();
    for (const element of elements) {
      expect(element.getAttributeNames().filter((name) => name.startsWith("on"))).toEqual([]);
    }
  });

  test("every address passes the filter", () => {
    const { body } = renderAll();
    for (const element of body.querySelectorAll("a, img")) {
      const address = element.getAttribute(element.tagName === "A" ? "href" : "src");
      expect(address).not.toBeNull();
      expect(isAllowedAddress(address!), `${address} in ${element.outerHTML}`).toBe(true);
    }
  });

  test("fixed attributes keep their fixed values", () => {
    const { body } = renderAll();
    for (const input of body.querySelectorAll("input")) {
      expect([input.type, input.disabled]).toEqual(["checkbox", true]);
    }
    for (const cell of body.querySelectorAll<HTMLElement>("[style]")) {
      expect(cell.getAttribute("style")).toMatch(/^text-align:\s*(left|center|right);?$/);
    }
    for (const link of body.querySelectorAll("a")) {
      expect([link.target, link.rel]).toEqual(["_blank", "noopener noreferrer"]);
    }
  });
});

describe("the corpus exercises what it should", () => {
  const texts = new Map(corpus);
  const rendered = (name: string) => renderDocument(texts.get(name)!);
  const addresses = (name: string) =>
    [...rendered(name).querySelectorAll("a, img")].map((element) => [
      element.textContent || element.getAttribute("alt"),
      element.getAttribute("href") ?? element.getAttribute("src"),
    ]);

  // Every link and image of these files loses its address, except the listed
  // ones, which become harmless relative addresses.
  test.each([
    ["dangerous-addresses.md", 22, { unc: "%5Cserver%5Cshare" }],
    ["encoded-schemes.md", 13, { percent: "javascript%3Aalert(1)" }],
  ] as const)("%s keeps its links with emptied addresses", (name, count, relative) => {
    const found = addresses(name);
    expect(found).toHaveLength(count);
    for (const [label, address] of found) {
      expect(address, String(label)).toBe((relative as Record<string, string>)[label!] ?? "");
    }
  });

  test("HTML shows as its own source text", () => {
    expect(rendered("script-tags.md").textContent).toContain("<script>alert(1)</script>");
    expect(rendered("event-handlers.md").textContent).toContain('<img src="x" onerror="alert(1)">');
    expect(rendered("svg-and-frames.md").textContent).toContain(
      '<iframe src="javascript:alert(5)"></iframe>',
    );
  });
});
