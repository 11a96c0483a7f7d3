// What the end of a large document shows, as page script to put into the
// benchmarks' probes: the text of the last element of the last piece of
// `.document-blocks` (pieces come in runs, but for the footnote section), or,
// when that is the footnote section, of its last note (the view holds only
// the notes near the screen, so the section's whole text is never in the page).
export const SHOWN_END = `(blocks) => {
  const piece = blocks.lastElementChild;
  const last = (piece?.matches(".document-piece-run") ? piece.lastElementChild : piece)
    ?.lastElementChild;
  return last?.matches("section.footnotes")
    ? last.querySelector(":scope > ol > li:last-child")?.textContent
    : last?.textContent;
}`;
