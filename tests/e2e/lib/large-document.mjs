// A large document in the reader keeps only the pieces near the screen in the
// page, each in a holder of its own, and leaves runs of holders far from the
// screen out of rendering; reading all of it means scrolling through it.

export const HOLDERS = "#markdown-content > .document-blocks .document-piece";
export const pieceCount = (app) =>
  app.execute("return document.querySelectorAll(arguments[0]).length;", HOLDERS);

// Brings each piece on screen in turn, as a reader scrolling from the top
// would, and reads it once it is filled and has stopped growing: the
// document keeps only the pieces near the screen. The footnote section's
// list is left out.
const READ_PIECE = `
  const [selector, index, done] = arguments;
  const holder = document.querySelectorAll(selector)[index];
  const run = holder.closest(".document-piece-run");
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  (async () => {
    // A folded run unfolds as it comes near; only then can its pieces be
    // brought on screen.
    if (run?.classList.contains("folded")) {
      run.scrollIntoView();
      while (run.classList.contains("folded")) await frame();
    }
    holder.scrollIntoView();
    let last = null;
    for (;;) {
      await frame();
      await frame();
      const text = holder.childNodes.length > 0 ? holder.textContent : null;
      if (text !== null && text === last) break;
      last = text;
    }
    // The line end before a run's first piece stands before the run.
    const previous = holder.previousSibling ?? (run ? run.previousSibling : null);
    const before = previous?.nodeType === Node.TEXT_NODE ? previous.data : "";
    // The footnote section's list holds only the notes near the screen too;
    // its text is read apart, with readFootnotes.
    const copy = holder.cloneNode(true);
    copy.querySelector(":scope > section.footnotes > ol")?.replaceChildren();
    done({ text: before + copy.textContent, blocks: holder.childElementCount });
  })();
`;

// A piece of a multi-megabyte document can take longer to fill than a
// script may run by default.
const PIECE_TIMEOUT_MS = 5 * 60_000;

export async function readWholeDocument(app) {
  await app.session.setTimeouts({ script: PIECE_TIMEOUT_MS });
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

// Scrolls through the footnote section a screen at a time and reads each
// note where the list numbers it. A note never shown stays a hole.
const READ_NOTES = `
  const [selector, done] = arguments;
  const holder = [...document.querySelectorAll(selector)].at(-1);
  const scroller = holder.closest(".content");
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const notes = [];
  holder.scrollIntoView();
  (async () => {
    let last = "";
    for (;;) {
      await frame();
      await frame();
      const list = holder.querySelector(":scope > section.footnotes > ol");
      const state = list ? [list.getAttribute("start"), list.childElementCount].join() : "";
      if (state !== last) {
        last = state;
        continue;
      }
      const start = Number(list.getAttribute("start") ?? 1);
      [...list.children].forEach((item, index) => (notes[start - 1 + index] = item.textContent));
      const view = scroller.getBoundingClientRect();
      if (holder.getBoundingClientRect().bottom <= view.bottom + 1) break;
      scroller.scrollTop += view.height;
    }
    done(notes);
  })();
`;

/** The text of every note of the footnote section, in order. */
export async function readFootnotes(app) {
  await app.session.setTimeouts({ script: PIECE_TIMEOUT_MS });
  return app.executeAsync(READ_NOTES, HOLDERS);
}
