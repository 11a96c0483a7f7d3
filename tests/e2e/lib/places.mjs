// Where an element or a text sits in the content element, measured from its
// box once scrolling has come to rest.

import { sleep, waitFor } from "./wait.mjs";

// `expression` is page script that yields an element or a Range.
function measure(app, expression) {
  return app.execute(`
    const content = document.querySelector(".content");
    const target = ${expression};
    if (!target) return null;
    const box = target.getBoundingClientRect();
    const view = content.getBoundingClientRect();
    return {
      top: box.top - view.top,
      bottom: box.bottom - view.top,
      height: content.clientHeight,
      scrollTop: content.scrollTop,
      max: content.scrollHeight - content.clientHeight,
    };`);
}

// A place once the view has stopped moving.
async function restingPlace(app, expression) {
  const first = await measure(app, expression);
  await sleep(200);
  const second = await measure(app, expression);
  return first && second && first.scrollTop === second.scrollTop ? second : null;
}

// Within a line of the top of the view; or, where the document ends too soon
// for that, the view at its end with the target in it.
const LINE = 3;

export async function waitUntilAtTop(app, expression, what, { timeout = 8_000 } = {}) {
  let last;
  await waitFor(
    async () => {
      last = await restingPlace(app, expression);
      if (!last) return false;
      const atEnd = last.scrollTop >= last.max - 1 && last.top >= 0 && last.bottom <= last.height;
      return Math.abs(last.top) <= LINE || atEnd;
    },
    { timeout, message: () => `${what} at the top of the view (last: ${JSON.stringify(last)})` },
  );
  return last;
}

// Inside the view, below its top edge (a few lines down, unless the document ends first).
export async function waitUntilInView(app, expression, what, { timeout = 8_000 } = {}) {
  let last;
  await waitFor(
    async () => {
      last = await restingPlace(app, expression);
      return !!last && last.top >= 0 && last.bottom <= last.height;
    },
    { timeout, message: () => `${what} inside the view (last: ${JSON.stringify(last)})` },
  );
  return last;
}

// The first element matching `css` whose text is `text`, as page script.
export const withText = (css, text) =>
  `[...document.querySelectorAll(${JSON.stringify(css)})].find((e) => e.textContent.trim() === ${JSON.stringify(text)})`;
