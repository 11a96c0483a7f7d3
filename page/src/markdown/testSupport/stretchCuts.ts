import {
  cutPointsInStretches,
  cutsInStretch,
  guessStretches,
  joinStretches,
} from "../large/blockCuts";

/** The cuts one block pass over the whole text finds. */
export const wholePassCuts = (text: string) => [...cutPointsInStretches(text, 0, Infinity)].flat();
/** The cuts found reading stretches of `length` one after another. */
export const cutsAStretchAtATime = (text: string, length: number) =>
  [...cutPointsInStretches(text, 0, length)].flat();
/** The cuts found reading `count` stretches side by side, as the render worker and its helpers do. */
export function cutsSideBySide(text: string, count: number, overlap: number): number[] {
  const stretches = guessStretches(text, count, overlap);
  return joinStretches(
    text,
    stretches,
    stretches.map((stretch) => cutsInStretch(stretch.text, stretch.last)),
  );
}
