import { shownPiecesIn } from "../markdown/large/view";
import { wholeDocument, type ShownDocument } from "./shownDocument";

/** The document rendered in the content element, if one is. */
export function shownDocumentIn(content: Element | null, text: string): ShownDocument | undefined {
  const body = content?.querySelector(".markdown-body");
  if (!body || text === "") return undefined;
  const blocks = body.querySelector(":scope > .document-blocks");
  return blocks ? shownPiecesIn(blocks) : wholeDocument(body, text);
}

/** Whether the document in the content element is still arriving piece by piece. */
export function isArriving(content: Element | null): boolean {
  const blocks = content?.querySelector(".markdown-body > .document-blocks");
  return blocks?.getAttribute("aria-busy") === "true";
}
