import { useEffect, type RefObject } from "react";

// An image keeps its decoded pixels for as long as its element lives, and a
// removed element lives until the script engine next collects, which the
// pixels do not hurry: reading document after document, the web process grew
// by megabytes per document opened. So an image taken out of `root` (a
// document closed or switched away, a piece of a long one emptied) gives up
// its address at once, and with it the pixels. An element that was only
// moved is back in the document by the time the observer looks and is left
// alone; one put back later (the footnote section of a long document is
// kept and put back as it is) gets its address back.
export function releaseRemovedImages(root: Node): () => void {
  const released = new WeakMap<HTMLImageElement, string>();
  const observer = new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.removedNodes) {
        if (!(node instanceof Element) || node.isConnected) continue;
        for (const image of imagesIn(node)) {
          const address = image.getAttribute("src");
          if (address === null) continue;
          released.set(image, address);
          image.removeAttribute("src");
        }
      }
      for (const node of record.addedNodes) {
        if (!(node instanceof Element) || !node.isConnected) continue;
        for (const image of imagesIn(node)) {
          const address = released.get(image);
          if (address === undefined) continue;
          released.delete(image);
          image.setAttribute("src", address);
        }
      }
    }
  });
  observer.observe(root, { childList: true, subtree: true });
  return () => observer.disconnect();
}

function imagesIn(element: Element): Iterable<HTMLImageElement> {
  return element instanceof HTMLImageElement ? [element] : element.querySelectorAll("img");
}

export function useReleaseRemovedImages(root: RefObject<HTMLElement>): void {
  useEffect(() => {
    const element = root.current;
    return element ? releaseRemovedImages(element) : undefined;
  }, [root]);
}
