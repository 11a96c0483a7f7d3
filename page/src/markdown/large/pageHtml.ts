// React nests a link inside a link where the tree has one (a link's text
// holding an autolink or a footnote call), but the page's HTML parser closes
// the outer link when it meets the inner one. So the pieces' HTML writes an
// inner link under a name of its own, and the page turns it back into a link
// once the HTML is in. A document's own HTML never reaches the page as
// elements, so nothing else can carry that name.

/** The name an inner link is written under. */
export const NESTED_LINK = "qv-nested-a";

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
