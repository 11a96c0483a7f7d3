// A large document in the reader keeps only the pieces near the screen in the
// page, each in a holder of its own; reading all of it means scrolling
// through it.

export const HOLDERS = "#markdown-content > .document-blocks > .document-piece";
export const pieceCount = (app) =>
  app.execute("return document.querySelectorAll(arguments[0]).length;", HOLDERS);

// Brings each piece on screen in turn, as a reader scrolling from the top
// would, and reads it once it is filled and has stopped growing: the
// document keeps only the pieces near the screen.
const READ_PIECE = `
  const [selector, index, done] = arguments;
  const holder = document.querySelectorAll(selector)[index];
  holder.scrollIntoView();
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  (async () => {
    let last = null;
    for (;;) {
      await frame();
      await frame();
      const text = holder.childNodes.length > 0 ? holder.textContent : null;
      if (text !== null && text === last) break;
      last = text;
    }
    const before = holder.previousSibling?.nodeType === Node.TEXT_NODE ? holder.previousSibling.data : "";
    done({ text: before + last, blocks: holder.childElementCount });
  })();
`;

export async function readWholeDocument(app) {
  let text = "";
  let blocks = 0;
  const count = await pieceCount(app);
  for (let index = 0; index < count; index += 1) {
    const piece = await app.executeAsync(READ_PIECE, HOLDERS, index);
    text += piece.text;
    blocks += piece.blocks;
  }
  return { text, blocks };
}
