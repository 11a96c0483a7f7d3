// Telling whether a frame of the screen shows what a benchmark waits for.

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
