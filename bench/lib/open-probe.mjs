// The probe that the large-document benchmarks put into the page before
// they click a document's entry, and what they read back from it.

import { SHOWN_END } from "./document-end.mjs";

// How long frames are still watched after full.
export const AFTER_FULL_MS = 3000;

// Everything is timed inside the page on its own clock (performance.now()),
// from the click on the folder entry, seen by a capturing listener:
// - opened: the content area first changes with the document's tab active
//   (its text has come over from the host);
// - first screen: a MutationObserver on the content area sees the document's
//   tab active and an element of it inside the visible part of .content; the
//   time is taken two animation frames later, once that frame is painted;
// - full: once every piece is in, .content is scrolled to its end, until the
//   expected last element shows (for the footnote section, its last note);
//   again two frames later. Afterwards, outside the timing, every piece is
//   brought on screen to count the top-level elements against the expected
//   number;
// - shown as text: the view gave up rendering and shows the text itself
//   (a line too long to parse in time); timing ends there;
// - the longest interval between animation frames from click to full, and
//   the longest in the few seconds after it;
// - the File menu: from the click on its trigger to the paint after the
//   dropdown appeared, and whether the document was still incomplete then.
export const ARM_PROBE = `
  const [name, shape] = arguments;
  const shownEnd = ${SHOWN_END};
  const probe = {
    clicked: null, opened: null, shownAsText: null, firstScreen: null, firstMatches: null, allIn: null, full: null, longestFrameGap: 0,
    gapAfterFull: 0, framesDone: false, commits: 0, menuClicked: null, menuShown: null, menuDuringRender: null, longGaps: [],
  };
  window.__largeBench = probe;
  let complete = false;
  const content = document.querySelector(".content");
  const afterPaint = (record) =>
    requestAnimationFrame(() => requestAnimationFrame(() => record(performance.now())));

  document.addEventListener("click", (event) => {
    const item = event.target.closest(".file-item");
    if (probe.clicked === null && item && item.textContent.endsWith(name)) {
      probe.clicked = performance.now();
    }
    if (probe.clicked !== null && probe.menuClicked === null && event.target.closest(".menu-trigger")) {
      probe.menuClicked = performance.now();
      probe.menuDuringRender = !complete;
    }
  }, true);

  let lastFrame = null;
  // A gap that outlasts full counts up to full; what follows is kept apart
  // for a few seconds, as the longest gap after full (afterFull), since a
  // freeze right after the end shows is one the reader feels too.
  const frame = (now) => {
    if (probe.clicked !== null) {
      const since = lastFrame === null ? probe.clicked : Math.max(lastFrame, probe.clicked);
      const until = probe.full === null ? now : Math.min(now, probe.full);
      if (until > since) {
        probe.longestFrameGap = Math.max(probe.longestFrameGap, until - since);
        if (until - since > 100) probe.longGaps.push([Math.round(since - probe.clicked), Math.round(until - since)]);
      }
      if (probe.full !== null && now > probe.full) {
        probe.gapAfterFull = Math.max(probe.gapAfterFull, now - Math.max(since, probe.full));
      }
    }
    lastFrame = now;
    const watching = probe.full === null || now - probe.full < ${AFTER_FULL_MS};
    if (watching && probe.shownAsText === null) requestAnimationFrame(frame);
    else probe.framesDone = true;
  };
  requestAnimationFrame(frame);

  // The document's elements sit in holders, a piece to each; only those
  // near the screen are filled.
  const visibleChild = (body) => {
    const view = content.getBoundingClientRect();
    for (const holder of body.querySelectorAll(".document-piece")) {
      for (const child of holder.children) {
        const box = child.getBoundingClientRect();
        if (box.top >= view.bottom) return null;
        if (box.bottom > view.top && box.height > 0) return child;
      }
    }
    return null;
  };
  let sawFirst = false;
  const observer = new MutationObserver(() => {
    if (probe.clicked === null) return;
    if (document.querySelector(".tab.active > span")?.textContent !== name) return;
    probe.opened ??= performance.now();
    if (content.querySelector(".render-failure-text")) {
      probe.shownAsText = performance.now();
      observer.disconnect();
      return;
    }
    // The shown tab's document; kept tabs' views sit beside it, hidden.
    const body = content.querySelector("#markdown-content > .document-blocks");
    if (!body) return;
    probe.commits += 1;
    if (!sawFirst && visibleChild(body)) {
      sawFirst = true;
      probe.firstMatches =
        body.querySelector(".document-piece").firstElementChild.textContent === shape.firstText;
      afterPaint((now) => (probe.firstScreen = now));
    }
    // Once every piece is in, the reader goes to the end, as often as
    // pieces filled on the way push it further, until the end shows.
    if (!sawFirst || body.getAttribute("aria-busy") !== "false") return;
    probe.allIn ??= performance.now();
    if (shownEnd(body) === shape.endText) {
      complete = true;
      observer.disconnect();
      afterPaint((now) => (probe.full = now));
    } else {
      content.scrollTop = content.scrollHeight;
    }
  });
  observer.observe(content, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ["aria-busy"],
  });

  const menubar = document.querySelector(".menubar");
  const menuObserver = new MutationObserver(() => {
    if (probe.menuClicked === null || !menubar.querySelector(":scope > .menu-dropdown")) return;
    menuObserver.disconnect();
    afterPaint((now) => (probe.menuShown = now));
  });
  menuObserver.observe(menubar, { childList: true });
`;

export const readProbe = (app) => app.execute("return window.__largeBench;");

// What the page shows when the full document does not arrive: enough to see
// whether it stalled, or grew past or beside the expected shape.
export const DESCRIBE_BODY = `
  const body = document.querySelector("#markdown-content > .document-blocks");
  if (!body) return null;
  return {
    pieces: body.querySelectorAll(".document-piece").length,
    busy: body.getAttribute("aria-busy"),
    last: [...body.querySelectorAll(".document-piece")].at(-1)?.lastElementChild?.textContent.slice(-80),
  };
`;
