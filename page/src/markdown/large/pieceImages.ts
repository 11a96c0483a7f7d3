/**
 * Adds a piece's HTML at the end of `holder`, its pictures' addresses given
 * by `imageAddress` first. The HTML is parsed inert for that, so that no
 * picture is fetched at the address it was written with.
 */
export function appendPieceHtml(
  holder: Element,
  html: string,
  imageAddress?: (src: string) => string,
): void {
  if (!imageAddress || !html.includes("<img")) {
    holder.insertAdjacentHTML("beforeend", html);
    return;
  }
  const inert = document.createElement("template");
  inert.innerHTML = html;
  for (const image of inert.content.querySelectorAll("img[src]")) {
    image.setAttribute("src", imageAddress(image.getAttribute("src")!));
  }
  holder.append(inert.content);
}
