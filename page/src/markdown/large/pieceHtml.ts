import type { Element, ElementContent, Root as HastRoot } from "hast";
import { toHtml } from "hast-util-to-html";
import { countLines, type RenderedPart } from "./renderPieces";

// A large document reaches the page as HTML text: the web view's own parser
// builds its elements far faster than React would, and a string costs little
// to pass from the worker. The HTML must give the elements that the
// whole-text renderer gives, so where React's output differs from the tree,
// the difference is mirrored here.

/** One rendered part as the page shows it. */
export type HtmlPart =
  | {
      kind: "piece";
      index: number;
      /** Empty for a piece that holds only definitions. */
      html: string;
      /** Lines of source text behind it, to reserve room for it before it is laid out. */
      sourceLines: number;
    }
  | {
      kind: "footnotes";
      /** The footnote section with its list still empty. */
      html: string;
      /** The list's content, in order, a few notes to each. */
      items: string[];
      /** The lines the whole section is expected to take. */
      lines: number;
    };

// Tens of thousands of notes are too many to add in one frame, and too many
// strings to pass one by one.
const FOOTNOTE_GROUP_LENGTH = 32 * 1024;

// What the document's link component renders: the address and the content,
// opening elsewhere; everything else the pipeline attached is dropped.
function asDocumentLink(link: Element) {
  const href = link.properties.href;
  link.properties = {
    href: typeof href === "string" ? href : "",
    target: "_blank",
    rel: ["noopener", "noreferrer"],
  };
}

// React refuses text between the rows and cells of a table, so the
// whole-text renderer leaves out the line ends there.
const tableParts = new Set(["table", "thead", "tbody", "tfoot", "tr"]);
const onlyWhitespace = /^[ \t\n\f\r]*$/;

function mirrorReact(node: HastRoot | Element) {
  if (node.type === "element" && tableParts.has(node.tagName)) {
    node.children = node.children.filter(
      (child) => child.type !== "text" || !onlyWhitespace.test(child.value),
    );
  }
  for (const child of node.children) {
    if (child.type !== "element") continue;
    if (child.tagName === "a") asDocumentLink(child);
    else mirrorProperties(child);
    mirrorReact(child);
  }
}

function mirrorProperties(element: Element) {
  const properties = element.properties;
  for (const [key, value] of Object.entries(properties)) {
    // React writes a data attribute that is simply present as "true".
    if (value === true && key.startsWith("data")) properties[key] = "true";
  }
  // A cell's alignment becomes a style, as React is asked to show it.
  if (
    (element.tagName === "td" || element.tagName === "th") &&
    typeof properties.align === "string"
  ) {
    properties.style = `text-align:${properties.align}`;
    delete properties.align;
  }
}

function treeHtml(tree: HastRoot): string {
  mirrorReact(tree);
  return toHtml(tree);
}

// The section goes to the page empty and its notes after it, in groups, so
// that the page can add them over several frames.
function footnotesToHtml(section: Element): HtmlPart {
  mirrorReact({ type: "root", children: [section] });
  const list = section.children.find(
    (child): child is Element => child.type === "element" && child.tagName === "ol",
  );
  const content: ElementContent[] = list?.children ?? [];
  if (list) list.children = [];
  const html = toHtml(section);
  const items: string[] = [];
  let group = "";
  for (const child of content) {
    group += toHtml(child);
    if (group.length >= FOOTNOTE_GROUP_LENGTH) {
      items.push(group);
      group = "";
    }
  }
  if (group !== "") items.push(group);
  const lines = items.reduce((sum, item) => sum + countLines(item), 1);
  return { kind: "footnotes", html, items, lines };
}

/** The HTML of a part that the renderer produced; the tree is changed on the way. */
export function partToHtml(part: RenderedPart): HtmlPart {
  if (part.kind === "footnotes") return footnotesToHtml(part.section);
  return {
    kind: "piece",
    index: part.index,
    html: part.tree.children.length === 0 ? "" : treeHtml(part.tree),
    sourceLines: part.sourceLines,
  };
}
