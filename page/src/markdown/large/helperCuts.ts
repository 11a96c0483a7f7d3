import { cutsInStretch, findCutPoints, guessStretches, joinStretches } from "./blockCuts";
import type { CutsReply, CutsRequest } from "./renderProtocol";

/**
 * The cuts of `text`, its block pass read side by side by this worker and
 * the helpers on `ports`, a stretch each (see `guessStretches`). `lost` says
 * that the helper in a slot is gone: its stretch is then read here.
 */
export function findCutsWithHelpers(text: string, ports: readonly MessagePort[]) {
  const stretches = guessStretches(text, ports.length + 1);
  const answers = new Map<number, (cuts: number[] | null) => void>();
  const replies = stretches.slice(1).map(
    (stretch, slot) =>
      new Promise<number[] | null>((resolve) => {
        const port = ports[slot];
        answers.set(slot, resolve);
        port.onmessage = ({ data }: MessageEvent<CutsReply>) => {
          if (data.kind === "cuts") resolve(data.cuts);
        };
        port.postMessage({ stretch: stretch.text, last: stretch.last } satisfies CutsRequest);
      }),
  );
  const cuts = (async () => {
    // Alone, the pass goes a stretch at a time anyway, which keeps its memory small.
    if (stretches.length === 1) return findCutPoints(text);
    const found = [cutsInStretch(stretches[0].text, stretches[0].last)];
    for (const [slot, reply] of replies.entries()) {
      const { text: stretch, last } = stretches[slot + 1];
      found.push((await reply) ?? cutsInStretch(stretch, last));
      ports[slot].onmessage = null;
    }
    return joinStretches(text, stretches, found);
  })();
  return { cuts, lost: (slot: number) => answers.get(slot)?.(null) };
}
