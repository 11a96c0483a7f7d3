import { findPlace, type ReadingPlace } from "../logic/readingPlace";

// The blocks a document is made of, as the view shows them; nested ones too, so that a place
// inside a long list or quote is kept as closely as a place between paragraphs.
const BLOCKS = "h1, h2, h3, h4, h5, h6, p, li, pre, table, blockquote, hr";

function blocksOf(content: HTMLElement): HTMLElement[] {
  return Array.from(content.querySelectorAll<HTMLElement>(BLOCKS));
}

function signatureOf(block: HTMLElement): string {
  return `${block.tagName}:${(block.textContent ?? "").slice(0, 200)}`;
}

/** The place at the top of the content element's view; none when nothing is shown. */
export function capturePlace(content: HTMLElement): ReadingPlace | null {
  const blocks = blocksOf(content);
  if (blocks.length === 0) return null;
  const top = content.getBoundingClientRect().top;
  // Blocks follow each other down the page: the first whose bottom lies below the view's top.
  let low = 0;
  let high = blocks.length - 1;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (blocks[middle].getBoundingClientRect().bottom > top) high = middle;
    else low = middle + 1;
  }
  const block = blocks[low];
  return {
    index: low,
    signature: signatureOf(block),
    offset: top - block.getBoundingClientRect().top,
  };
}

/** Scrolls the content element so that the place is at the top again, as far as it still exists. */
export function restorePlace(content: HTMLElement, place: ReadingPlace): void {
  const blocks = blocksOf(content);
  const found = findPlace(place, blocks.length, (index) => signatureOf(blocks[index]));
  if (found === null) return;
  const shift = blocks[found].getBoundingClientRect().top - content.getBoundingClientRect().top;
  content.scrollTop += shift + place.offset;
}
