// Watches a framebuffer screen (see framebuffer.mjs) and keeps every frame
// that differs from the one before, with the time it was first seen.

import { performance } from "node:perf_hooks";
import { setTimeout as sleep } from "node:timers/promises";

// Polls every `interval` ms: each look reads the whole screen, about 5 MB,
// which costs a millisecond or so of one core. `until` gets the changes so
// far and the time, and ends the watch by answering something truthy.
export async function watchScreen(screen, { until, interval = 4, timeout = 30_000, onPoll }) {
  const started = performance.now();
  let previous = screen.read();
  const spare = Buffer.alloc(previous.length);
  const changes = [];
  for (;;) {
    await sleep(interval);
    const frame = screen.read(spare);
    const now = performance.now();
    if (!frame.equals(previous)) {
      previous = Buffer.from(frame);
      changes.push({ at: now, frame: previous });
    }
    const verdict = until({ now, changes, frame: previous });
    if (verdict) return { verdict, changes };
    if (onPoll) onPoll();
    if (now - started > timeout) {
      const error = new Error(
        `the screen did not reach the awaited state within ${timeout} ms (${changes.length} changes seen)`,
      );
      error.lastFrame = previous;
      throw error;
    }
  }
}

// A screen as a binary PPM image, to check by eye what a watch waited for.
export function toPortablePixmap(screen, pixels) {
  const header = Buffer.from(`P6\n${screen.width} ${screen.height}\n255\n`);
  const body = Buffer.alloc(screen.width * screen.height * 3);
  for (let source = 0, target = 0; target < body.length; source += 4, target += 3) {
    // 32-bit little-endian pixels: blue, green, red, unused.
    body[target] = pixels[source + 2];
    body[target + 1] = pixels[source + 1];
    body[target + 2] = pixels[source];
  }
  return Buffer.concat([header, body]);
}
