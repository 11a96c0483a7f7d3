import type { Element, Root as HastRoot } from "hast";
import { toHtml } from "hast-util-to-html";
import type { RenderedPart } from "./renderPieces";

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
      /** Characters of source text behind it, to size the work of one frame. */
      sourceLength: number;
    }
  | { kind: "footnotes"; html: string };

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

/** The HTML of a part that the renderer produced; the tree is changed on the way. */
export function partToHtml(part: RenderedPart): HtmlPart {
  if (part.kind === "footnotes") {
    return { kind: "footnotes", html: treeHtml({ type: "root", children: [part.section] }) };
  }
  return {
    kind: "piece",
    index: part.index,
    html: part.tree.children.length === 0 ? "" : treeHtml(part.tree),
    sourceLength: part.sourceLength,
  };
}
