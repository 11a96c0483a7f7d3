import { shownPiecesIn } from "../markdown/large/view";
import { wholeDocument, type ShownDocument, type ShownPart } from "./shownDocument";

// Telling a large document's parts takes a pass over its whole text; once it
// is all there they no longer change, so each find step, contents entry and
// resting scroll need not take that pass again.
const completeParts = new WeakMap<Element, { text: string; parts: ShownPart[] }>();

/** The large document whose pieces are in `blocks`, if one is. */
export function piecesDocumentIn(blocks: Element, text: string): ShownDocument | undefined {
  const document = shownPiecesIn(blocks);
  if (!document || blocks.getAttribute("aria-busy") !== "false") return document;
  return {
    ...document,
    parts() {
      let known = completeParts.get(blocks);
      if (known?.text !== text) {
        known = { text, parts: document.parts() };
        completeParts.set(blocks, known);
      }
      return known.parts;
    },
  };
}

/** The document rendered in the content element, if one is. */
export function shownDocumentIn(content: Element | null, text: string): ShownDocument | undefined {
  const body = content?.querySelector(".markdown-body");
  if (!body || text === "") return undefined;
  const blocks = body.querySelector(":scope > .document-blocks");
  return blocks ? piecesDocumentIn(blocks, text) : wholeDocument(body, text);
}

// Where a large document's pieces go.
const PIECES = ".markdown-body > .document-blocks";

/** Whether the document in the content element is still arriving piece by piece. */
export function isArriving(content: Element | null): boolean {
  const blocks = content?.querySelector(PIECES);
  return blocks?.getAttribute("aria-busy") === "true";
}

/** Whether the document in the content element is a large one, shown piece by piece. */
export function isPiecewise(content: Element | null): boolean {
  return !!content?.querySelector(PIECES);
}
