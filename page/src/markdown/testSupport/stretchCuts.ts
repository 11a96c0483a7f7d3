import { cutPointsInStretches, cutsInStretch, guessStretches, PiecePlan } from "../large/plan";

/** The cuts one block pass over the whole text finds. */
export const wholePassCuts = (text: string) => [...cutPointsInStretches(text, 0, Infinity)].flat();
/** The cuts found reading stretches of `length` one after another. */
export const cutsAStretchAtATime = (text: string, length: number) =>
  [...cutPointsInStretches(text, 0, length)].flat();
/**
 * The cuts a plan takes from `count` stretches read side by side, as the
 * render worker and its helpers read them: a piece starts at each.
 */
export function cutsSideBySide(text: string, count: number, overlap: number): number[] {
  const stretches = guessStretches(text, count, overlap);
  const plan = new PiecePlan(
    text,
    { firstPieceSize: 1, largestPieceSize: 1 },
    stretches.slice(1).map(({ from }) => from),
  );
  stretches.slice(1).forEach(({ from, text: stretch, last }, slot) => {
    const cuts = cutsInStretch(stretch, last).map((cut) => cut + from);
    plan.offer(from, cuts, last, slot);
  });
  plan.hasPiece(Infinity);
  return plan.entries.slice(1).map(({ start }) => start);
}
