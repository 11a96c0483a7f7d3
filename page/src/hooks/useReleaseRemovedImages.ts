import { useEffect, type RefObject } from "react";

// An image keeps its decoded pixels for as long as its element lives, and a
// removed element lives until the script engine next collects, which the
// pixels do not hurry: reading document after document, the web process grew
// by megabytes per document opened. So an image taken out of `root` (a
// document closed or switched away, a piece of a long one emptied) gives up
// its address at once, and with it the pixels. An element that was only
// moved is back in the document by the time the observer looks and is left
// alone.
export function releaseRemovedImages(root: Node): () => void {
  const observer = new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.removedNodes) {
        if (!(node instanceof Element) || node.isConnected) continue;
        const images = node instanceof HTMLImageElement ? [node] : node.querySelectorAll("img");
        for (const image of images) image.removeAttribute("src");
      }
    }
  });
  observer.observe(root, { childList: true, subtree: true });
  return () => observer.disconnect();
}

export function useReleaseRemovedImages(root: RefObject<HTMLElement>): void {
  useEffect(() => {
    const element = root.current;
    return element ? releaseRemovedImages(element) : undefined;
  }, [root]);
}
