import { NESTED_LINK } from "../convert";

// Inner links come written under a name of their own (see `NESTED_LINK`).
const nestedLinkStart = `<${NESTED_LINK}`;

// Turns the inner links that `html`, now under `root`, wrote under their own
// name into links.
function restoreNestedLinks(root: ParentNode, html: string) {
  if (!html.includes(nestedLinkStart)) return;
  for (const stand of root.querySelectorAll(NESTED_LINK)) {
    const link = document.createElement("a");
    for (const { name, value } of stand.attributes) link.setAttribute(name, value);
    link.append(...stand.childNodes);
    stand.replaceWith(link);
  }
}

// A piece's HTML as nodes outside the page, its pictures' addresses changed
// where `imageAddress` is given. The HTML is parsed inert, so that no picture
// is fetched at the address it was written with.
function inertNodes(html: string, imageAddress?: (src: string) => string): DocumentFragment {
  const inert = document.createElement("template");
  inert.innerHTML = html;
  if (imageAddress) {
    for (const image of inert.content.querySelectorAll("img[src]")) {
      image.setAttribute("src", imageAddress(image.getAttribute("src")!));
    }
  }
  restoreNestedLinks(inert.content, html);
  return inert.content;
}

/**
 * A piece's HTML as the nodes `insertPieceHtml` would add, not yet in the
 * page, to be put in a few at a time.
 */
export function pieceHtmlNodes(html: string, imageAddress?: (src: string) => string): ChildNode[] {
  return [...inertNodes(html, imageAddress).childNodes];
}

/**
 * Adds a piece's HTML to `element` where `insertAdjacentHTML` would, inner
 * links as links and pictures' addresses given by `imageAddress`; answers
 * how many nodes it added.
 */
export function insertPieceHtml(
  element: Element,
  where: "afterbegin" | "beforeend",
  html: string,
  imageAddress?: (src: string) => string,
): number {
  const before = element.childNodes.length;
  if (imageAddress && html.includes("<img")) {
    const nodes = inertNodes(html, imageAddress);
    if (where === "beforeend") element.append(nodes);
    else element.prepend(nodes);
  } else {
    element.insertAdjacentHTML(where, html);
    restoreNestedLinks(element, html);
  }
  return element.childNodes.length - before;
}
