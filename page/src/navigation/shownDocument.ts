// The rendered document as the places that links, the contents and find go
// to. A small document is all in the page; a large one keeps only the pieces
// near the screen, so each part is laid out when a place in it is wanted.

import type { SourceBlock } from "./sourceBlocks";
import { blocksOf } from "./textBlocks";

/** A heading of the document, in document order. */
export interface ShownHeading {
  text: string;
  /** The heading's element, laid out first if it is not. */
  element(): Element | undefined;
}

/** A stretch of the document's text and the element that shows its blocks. */
export interface ShownPart {
  /** Where the part's text starts in the whole text. */
  offset: number;
  text: string;
  /** The part's top-level blocks, at offsets into its text. */
  blocks(): SourceBlock[];
  /**
   * The element whose element children show the part's blocks; laid out
   * now when `reveal`, else only when it is already.
   */
  shownElement(reveal: boolean): Element | undefined;
}

export interface ShownDocument {
  headings(): ShownHeading[];
  /** The parts in text order. */
  parts(): ShownPart[];
  /** The element of the document with this id, where it is laid out. */
  byId(id: string): Element | undefined;
  /** The `occurrence`-th link (from 1) with exactly this address. */
  link(href: string, occurrence: number): Element | undefined;
}

const HEADINGS = "h1, h2, h3, h4, h5, h6";
// The footnote section's own heading is no heading of the author's.
const FOOTNOTES = "section[data-footnotes]";

/** The headings of a rendered stretch of the document, in order. */
export function headingElements(root: ParentNode): Element[] {
  return [...root.querySelectorAll(HEADINGS)].filter((heading) => !heading.closest(FOOTNOTES));
}

// An attribute value in double quotes, for a selector.
const quoted = (value: string) => `"${value.replace(/["\\]/g, "\\$&")}"`;

export function byIdWithin(root: ParentNode, id: string): Element | undefined {
  return root.querySelector(`[id=${quoted(id)}]`) ?? undefined;
}

export function linksWithin(root: ParentNode, href: string): NodeListOf<Element> {
  return root.querySelectorAll(`a[href=${quoted(href)}]`);
}

export function linkWithin(
  root: ParentNode,
  href: string,
  occurrence: number,
): Element | undefined {
  return linksWithin(root, href)[occurrence - 1];
}

/** A document rendered whole into `root`. */
export function wholeDocument(root: Element, text: string): ShownDocument {
  return {
    headings: () =>
      headingElements(root).map((heading) => ({
        text: heading.textContent ?? "",
        element: () => heading,
      })),
    parts: () => [{ offset: 0, text, blocks: () => blocksOf(text), shownElement: () => root }],
    byId: (id) => byIdWithin(root, id),
    link: (href, occurrence) => linkWithin(root, href, occurrence),
  };
}
