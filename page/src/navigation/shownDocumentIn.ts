import { shownPiecesIn } from "../markdown/large/shownPieces";
import { wholeDocument, type ShownDocument } from "./shownDocument";

/** The document rendered in the content element, if one is. */
export function shownDocumentIn(content: Element | null, text: string): ShownDocument | undefined {
  const body = content?.querySelector(".markdown-body");
  if (!body || text === "") return undefined;
  const blocks = body.querySelector(":scope > .document-blocks");
  return blocks ? shownPiecesIn(blocks) : wholeDocument(body, text);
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
