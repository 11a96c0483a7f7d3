// Telling whether a frame of the screen shows what a benchmark waits for.

import { performance } from "node:perf_hooks";
import { watchScreen } from "./screen-watch.mjs";

export const TEXT_COLOURS = 64;
export const CHANNEL_TOLERANCE = 24;

// Two renderings of the same page differ in a few thousand pixels by a few
// levels of a colour channel (painting blends with slight differences); a
// partly drawn or different page differs by far more.
export function sameScreen(frame, reference) {
  for (let offset = 0; offset < frame.length; offset += 1) {
    if (Math.abs(frame[offset] - reference[offset]) > CHANNEL_TOLERANCE) return false;
  }
  return true;
}

// Rendered text brings many shades of anti-aliasing; the still, plain
// background that a composited web view shows before its first frame has a
// handful of colours and must not pass for the document.
export function looksLikeText(frame) {
  const colours = new Set();
  for (let offset = 0; offset < frame.length; offset += 4) {
    colours.add(frame.readUInt32LE(offset) & 0xffffff);
    if (colours.size >= TEXT_COLOURS) return true;
  }
  return false;
}

// Ends a watch (see screen-watch.mjs) at the first frame that shows `reference`.
export function showsFrame(reference) {
  let checked = 0;
  return ({ changes }) => {
    // Only a new frame can change the answer.
    if (changes.length === checked) return false;
    checked = changes.length;
    const last = changes.at(-1);
    return sameScreen(last.frame, reference) && last;
  };
}

// The screen as it stands once it shows text and nothing has changed on it
// for `settledMs` (late work such as a fallback font for the emoji is part
// of showing a document).
export async function settledFrame(screen, { settledMs, timeout = 120_000 }) {
  const watchStart = performance.now();
  const { verdict } = await watchScreen(screen, {
    timeout,
    until: ({ now, changes, frame }) => {
      const lastChange = changes.at(-1)?.at ?? watchStart;
      return now - lastChange >= settledMs && looksLikeText(frame) && { frame };
    },
  });
  return verdict.frame;
}
