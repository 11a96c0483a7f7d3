import type { Element, ElementContent, Root as HastRoot } from "hast";
import { toHtml as writeHtml } from "hast-util-to-html";
import { whitespace } from "hast-util-whitespace";
import type { SourceBlock } from "../../../navigation/treeBlocks";
import { countLines } from "../lines";

// A large document reaches the page as HTML text: the web view's own parser
// builds its elements far faster than React would, and a string costs little
// to pass from the worker. The HTML must give the elements that the
// whole-text renderer gives, so where React's output differs from the tree,
// the difference is mirrored here.

// React nests a link inside a link where the tree has one (a link's text
// holding an autolink or a footnote call), but the page's HTML parser closes
// the outer link when it meets the inner one. So the pieces' HTML writes an
// inner link under a name of its own, and the page turns it back into a link
// once the HTML is in. A document's own HTML never reaches the page as
// elements, so nothing else can carry that name.

/** The name an inner link is written under. */
export const NESTED_LINK = "qv-nested-a";

/** Consecutive notes of the footnote section's list. */
export interface NoteGroup {
  /** The notes' list items, and the line ends between them. */
  html: string;
  /** How many notes (list items) it holds. */
  notes: number;
}

/** One rendered part as the page shows it. */
export type HtmlPart =
  | {
      kind: "piece";
      index: number;
      /** Empty for a piece that holds only definitions. */
      html: string;
      /** Lines of source text behind it, to reserve room for it before it is laid out. */
      sourceLines: number;
      /**
       * Its top-level blocks, at offsets into its text with line feeds only,
       * so that the page finds places in it without parsing it again.
       */
      blocks?: SourceBlock[];
    }
  | {
      kind: "footnotes";
      /** The footnote section with its list still empty. */
      html: string;
      /** The list's content, in order, a few notes to each. */
      groups: NoteGroup[];
      /** The lines the whole section is expected to take. */
      lines: number;
    };

// Tens of thousands of notes are too many to add in one frame, and too many
// strings to pass one by one; a group of this much HTML takes several screens.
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
// whole-text renderer leaves out the white space there, by the same test.
const tableParts = new Set(["table", "thead", "tbody", "tfoot", "tr"]);

function mirrorReact(node: HastRoot | Element, inLink = false) {
  if (node.type === "element" && tableParts.has(node.tagName)) {
    node.children = node.children.filter((child) => !whitespace(child));
  }
  for (const child of node.children) {
    if (child.type !== "element") continue;
    const isLink = child.tagName === "a";
    if (isLink) asDocumentLink(child);
    else mirrorProperties(child);
    mirrorReact(child, inLink || isLink);
    // See `NESTED_LINK`.
    if (isLink && inLink) child.tagName = NESTED_LINK;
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
    properties.style = `text-align: ${properties.align};`;
    delete properties.align;
  }
}

// React puts a carriage return into the page as it is; the page's HTML parser
// reads one written out as a line feed, but keeps one written as a reference.
// Outside text and attribute values the writer writes none.
const carriageReturn = /\r/g;

/** HTML for the page's parser to build what React would build. */
export function toHtml(node: Parameters<typeof writeHtml>[0]): string {
  return writeHtml(node).replace(carriageReturn, "&#13;");
}

/** The HTML of one finished piece; the tree is changed on the way. */
export function pieceTreeHtml(tree: HastRoot): string {
  mirrorReact(tree);
  return toHtml(tree);
}

/**
 * The footnote section's part. The section goes to the page with its list
 * empty and its notes beside it, in groups, so that the page can hold only
 * the notes near the screen. The tree is changed on the way.
 */
export function footnotesToHtml(section: Element): HtmlPart {
  mirrorReact({ type: "root", children: [section] });
  const list = section.children.find(
    (child): child is Element => child.type === "element" && child.tagName === "ol",
  );
  const content: ElementContent[] = list?.children ?? [];
  if (list) list.children = [];
  const html = toHtml(section);
  const groups: NoteGroup[] = [];
  let group = { html: "", notes: 0 };
  const close = () => {
    groups.push(group);
    group = { html: "", notes: 0 };
  };
  for (const child of content) {
    group.html += toHtml(child);
    if (child.type === "element" && child.tagName === "li") group.notes += 1;
    if (group.html.length >= FOOTNOTE_GROUP_LENGTH) close();
  }
  if (group.html !== "") close();
  const lines = groups.reduce((sum, { html }) => sum + countLines(html), 1);
  return { kind: "footnotes", html, groups, lines };
}
