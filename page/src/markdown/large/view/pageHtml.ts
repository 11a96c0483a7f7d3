import { NESTED_LINK } from "../convert";

// Inner links come written under a name of their own (see `NESTED_LINK`).
const nestedLinkStart = `<${NESTED_LINK}`;

/** Adds `html` to `element` as `insertAdjacentHTML` does, inner links as links. */
export function insertPieceHtml(element: Element, where: InsertPosition, html: string) {
  element.insertAdjacentHTML(where, html);
  restoreNestedLinks(element, html);
}

/** Turns the inner links that `html`, now under `root`, wrote under their own name into links. */
export function restoreNestedLinks(root: ParentNode, html: string) {
  if (!html.includes(nestedLinkStart)) return;
  for (const stand of root.querySelectorAll(NESTED_LINK)) {
    const link = document.createElement("a");
    for (const { name, value } of stand.attributes) link.setAttribute(name, value);
    link.append(...stand.childNodes);
    stand.replaceWith(link);
  }
}
