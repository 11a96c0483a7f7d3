import type { Element, ElementContent, Root as HastRoot } from "hast";
import { toHtml } from "hast-util-to-html";
import { toText } from "hast-util-to-text";
import { common, createLowlight } from "lowlight";
import type { Nodes, RootContent } from "mdast";
import { visit } from "unist-util-visit";

// Highlighting code and writing out its many small elements are a large
// share of finishing a piece, and they depend on nothing but a code block's
// language and text. So the workers that parse pieces also highlight their
// code blocks and write them out as HTML, and the worker that finishes the
// pieces in document order puts that HTML in, highlighting only the blocks
// of the pieces it parsed itself. The steps are those of
// rehype-highlight with its defaults (the common languages, no detection).

const lowlight = createLowlight(common);

/** A code block's highlighted content as HTML, made where the block was parsed. */
export interface HighlightedCode {
  language: string;
  text: string;
  html: string;
}

function highlight(language: string, text: string): ElementContent[] | undefined {
  if (!lowlight.registered(language)) return undefined;
  return lowlight.highlight(language, text).children as ElementContent[];
}

/** Highlights the code blocks among a parsed piece's top-level nodes. */
export function highlightCodeBlocks(children: readonly RootContent[]): HighlightedCode[] {
  const found: HighlightedCode[] = [];
  const stack: Nodes[] = [...children];
  while (stack.length > 0) {
    const node = stack.pop()!;
    if (node.type === "code") {
      // The text that the converter puts into the block's `code` element.
      const text = node.value ? node.value + "\n" : "";
      const highlighted = node.lang ? highlight(node.lang, text) : undefined;
      if (highlighted && highlighted.length > 0) {
        found.push({ language: node.lang!, text, html: toHtml(highlighted) });
      }
    } else if ("children" in node) {
      for (const child of node.children) stack.push(child);
    }
  }
  return found;
}

const blockKey = (language: string, text: string) => `${language}\u0000${text}`;

/** Code blocks highlighted elsewhere, waiting for their place in a finished tree. */
export class KnownHighlights {
  private readonly known = new Map<string, string[]>();

  add(blocks: readonly HighlightedCode[]) {
    for (const { language, text, html } of blocks) {
      const key = blockKey(language, text);
      const list = this.known.get(key);
      if (list) list.push(html);
      else this.known.set(key, [html]);
    }
  }

  /** The HTML for one block of `language` holding `text`, given out once. */
  take(language: string, text: string): string | undefined {
    const key = blockKey(language, text);
    const list = this.known.get(key);
    const html = list?.pop();
    if (list?.length === 0) this.known.delete(key);
    return html;
  }
}

// rehype-highlight's reading of a code element's classes: false for "do not
// highlight", otherwise the language that the first language class names.
function languageOf(node: Element): string | false | undefined {
  const list = node.properties.className;
  if (!Array.isArray(list)) return undefined;
  let name: string | undefined;
  for (const item of list) {
    const value = String(item);
    if (value === "no-highlight" || value === "nohighlight") return false;
    if (!name && value.slice(0, 5) === "lang-") name = value.slice(5);
    if (!name && value.slice(0, 9) === "language-") name = value.slice(9);
  }
  return name;
}

/**
 * Highlights the code blocks of a converted tree in place, as rehype-highlight
 * does. A block found in `known` gets its HTML as a raw node, so the tree
 * must have had the document's own raw HTML turned into text before.
 */
export function highlightTree(tree: HastRoot, known?: KnownHighlights) {
  visit(tree, "element", (node, _, parent) => {
    if (node.tagName !== "code" || parent?.type !== "element" || parent.tagName !== "pre") return;
    const language = languageOf(node);
    if (!language) return;
    if (!Array.isArray(node.properties.className)) node.properties.className = [];
    if (!node.properties.className.includes("hljs")) node.properties.className.unshift("hljs");
    const text = toText(node, { whitespace: "pre" });
    const html = known?.take(language, text);
    if (html !== undefined) {
      node.children = [{ type: "raw", value: html }];
      return;
    }
    const children = highlight(language, text);
    if (children && children.length > 0) node.children = children;
  });
}
