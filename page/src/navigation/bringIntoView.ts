// Scrolls the content element so that a place sits at a given height below
// its top, and keeps it there while the document settles: pieces of a large
// document filled on the way change the heights above the place.

// At most this long, and only until the place has held for a few frames:
// after that, scrolling is the reader's again.
const SETTLE_FRAMES = 120;
const STILL_FRAMES = 3;
const HELD_FRAMES = 8;
// Further than this many screens, a smooth scroll would sweep through
// content that is only filled to be left behind.
const SMOOTH_SCREENS = 3;

const following = new WeakMap<Element, () => void>();

/** Client coordinates of the top of what is to be shown. */
export type TopOf = () => number | undefined;

function goal(content: HTMLElement, top: number, below: number): number {
  const wanted = content.scrollTop + top - content.getBoundingClientRect().top - below;
  return Math.max(0, Math.min(wanted, content.scrollHeight - content.clientHeight));
}

/**
 * Scrolls so that `topOf()` comes `below` pixels under the top of
 * `content`, at once when `instant`. Answers false when the place is not to
 * be found. The reader
 * scrolling, clicking or pressing a key in the content stops the following.
 */
export function bringIntoView(
  content: HTMLElement,
  topOf: TopOf,
  below = 0,
  { instant = false } = {},
): boolean {
  following.get(content)?.();
  const first = topOf();
  if (first === undefined) return false;
  const target = goal(content, first, below);
  const smooth =
    !instant && Math.abs(target - content.scrollTop) < SMOOTH_SCREENS * content.clientHeight;
  content.scrollTo({ top: target, behavior: smooth ? "smooth" : "instant" });

  let frame = 0;
  let still = 0;
  let held = 0;
  let last = content.scrollTop;
  // Once the first scroll has ended, only this following moves the view;
  // any other move is someone else's, and ends it.
  let arrived = false;
  let corrected = false;
  let handle = requestAnimationFrame(function settle() {
    frame += 1;
    const now = content.scrollTop;
    const moved = Math.abs(now - last) >= 0.5;
    if (arrived && moved && !corrected) {
      stop();
      return;
    }
    corrected = false;
    still = moved ? 0 : still + 1;
    last = now;
    if (still >= STILL_FRAMES) {
      arrived = true;
      const top = topOf();
      const wanted = top === undefined ? now : goal(content, top, below);
      if (Math.abs(wanted - now) > 1) {
        content.scrollTo({ top: wanted, behavior: "instant" });
        corrected = true;
        still = 0;
        held = 0;
      } else {
        held += 1;
      }
    }
    if (frame < SETTLE_FRAMES && held < HELD_FRAMES) handle = requestAnimationFrame(settle);
    else stop();
  });
  const stop = () => {
    cancelAnimationFrame(handle);
    for (const type of READER_TAKES_OVER) content.removeEventListener(type, stop);
    following.delete(content);
  };
  for (const type of READER_TAKES_OVER) content.addEventListener(type, stop, { passive: true });
  following.set(content, stop);
  return true;
}

const READER_TAKES_OVER = ["wheel", "pointerdown", "keydown", "touchstart"] as const;
