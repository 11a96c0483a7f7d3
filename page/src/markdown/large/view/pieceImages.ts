import { insertPieceHtml, restoreNestedLinks } from "./pageHtml";

/**
 * A piece's HTML as nodes, its pictures' addresses given by `imageAddress`.
 * The HTML is parsed inert for that, so that no picture is fetched at the
 * address it was written with.
 */
export function withImageAddresses(
  html: string,
  imageAddress: (src: string) => string,
): DocumentFragment {
  const inert = document.createElement("template");
  inert.innerHTML = html;
  for (const image of inert.content.querySelectorAll("img[src]")) {
    image.setAttribute("src", imageAddress(image.getAttribute("src")!));
  }
  restoreNestedLinks(inert.content, html);
  return inert.content;
}

/** Whether HTML holds pictures whose addresses `imageAddress` would change. */
export const needsImageAddresses = (
  html: string,
  imageAddress?: (src: string) => string,
): imageAddress is (src: string) => string => imageAddress !== undefined && html.includes("<img");

/** Adds a piece's HTML at the end of `holder`, its pictures' addresses given first. */
export function appendPieceHtml(
  holder: Element,
  html: string,
  imageAddress?: (src: string) => string,
): void {
  if (needsImageAddresses(html, imageAddress)) {
    holder.append(withImageAddresses(html, imageAddress));
  } else {
    insertPieceHtml(holder, "beforeend", html);
  }
}
