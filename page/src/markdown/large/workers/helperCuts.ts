import {
  cutsInStretch,
  guessStretches,
  type GuessedStretch,
  firstLabelsOf,
  piecesFrom,
  type PiecePlan,
  defaultPieceSizes,
} from "../plan";
import type { CutsRequest, HelperWork } from "./renderProtocol";
import { parseForRenderer, placeholderMarker } from "../convert";

// Beside several helpers the render worker reads this share of the text's
// block pass, against one for each helper: it also parses its own stretch's
// pieces and puts every piece in order. Beside a lone helper it takes an
// equal share, which is what keeps the two of them level on two processors.
const RENDERER_SHARE = 0.5;

/** The stretches of `text` that the render worker and `helpers` read side by side. */
export function stretchesToRead(text: string, helpers: number): GuessedStretch[] {
  return guessStretches(text, helpers + 1, undefined, helpers === 1 ? 1 : RENDERER_SHARE);
}

/**
 * The block pass of a text read side by side: the helpers on `ports` each
 * read a stretch that starts at a likely cut (see `stretchesToRead`) and the plan
 * takes their cuts once it reaches that start as a cut; where it does not,
 * it reads on itself. Replies come in through `answer`.
 */
export class StretchReaders {
  /** Where the helpers' stretches start, in slot order. */
  readonly ends: number[];
  private readonly stretches: GuessedStretch[];
  private readonly settled: Promise<void>[];
  private readonly answers: ((cuts: readonly number[] | null) => void)[] = [];
  private plan: PiecePlan | undefined;
  // Cuts that came before the plan was made.
  private readonly early: Parameters<PiecePlan["offer"]>[] = [];

  private asked = false;

  /** `stretches`: the render worker's own first, then one for each helper on `ports`. */
  constructor(
    private readonly ports: readonly MessagePort[],
    stretches: readonly GuessedStretch[],
  ) {
    this.stretches = stretches.slice(1);
    this.ends = this.stretches.map(({ from }) => from);
    this.settled = this.stretches.map(
      ({ from, last }, slot) =>
        new Promise<void>((resolve) => {
          this.answers[slot] = (cuts) => {
            if (cuts) {
              const offer = [from, cuts.map((cut) => cut + from), last, slot] as const;
              if (this.plan) this.plan.offer(...offer);
              else this.early.push([...offer]);
            }
            this.answers[slot] = () => undefined;
            resolve();
          };
        }),
    );
  }

  /** Sends the helpers their stretches to read. */
  ask() {
    if (this.asked) return;
    this.asked = true;
    this.stretches.forEach(({ from, text: stretch, last }, slot) =>
      this.ports[slot].postMessage({ stretch, from, last, ends: this.ends } satisfies CutsRequest),
    );
  }

  /** The plan that takes the helpers' cuts; made while they read. */
  attach(plan: PiecePlan) {
    this.plan = plan;
    for (const offer of this.early.splice(0)) plan.offer(...offer);
  }

  /** Helper `slot` found `cuts` in its stretch, or could not (`null`): the plan then reads it itself. */
  answer(slot: number, cuts: readonly number[] | null) {
    this.answers[slot]?.(cuts);
  }

  /** Helper `slot` is gone. */
  lost(slot: number) {
    this.answer(slot, null);
  }

  /** Settles once every helper has answered or is gone. */
  get allAnswered(): Promise<unknown> {
    return Promise.all(this.settled);
  }

  /**
   * Plans on until `enough()` says so or every piece is planned, waiting for
   * a helper's cuts where the plan has reached the start of its stretch,
   * once the helpers have been asked.
   */
  async planUntil(enough: () => boolean) {
    const plan = this.plan!;
    while (!enough() && !plan.complete) {
      const slot = this.ends.indexOf(plan.readTo);
      if (slot >= 0 && this.asked) await this.settled[slot];
      plan.readOn();
    }
  }
}

/**
 * The cuts a helper reads in its stretch, which starts at `from` in the
 * text and ends at a line end (`last`: at the text's end), as offsets in the
 * stretch; `null` where they could not be found.
 */
export function readStretch({ stretch, last }: CutsRequest): number[] | null {
  try {
    return cutsInStretch(stretch, last);
  } catch {
    return null;
  }
}

/** What helpers need to parse their stretches' pieces as the render worker would parse them first. */
export function helperWork(plan: PiecePlan): HelperWork {
  const { links, footnotes } = plan.defined;
  return {
    defined: { links: [...links.keys()], footnotes: [...footnotes.keys()] },
    marker: placeholderMarker(plan.text),
  };
}

/**
 * Parses and finishes, in order, the pieces of the stretch a helper was
 * asked to read (`request`), in which it found `cuts`, as the render worker
 * would parse them first, cut as a plan of `sizes` cuts them.
 */
export function parseStretch(
  { stretch, from, last, ends }: CutsRequest,
  cuts: readonly number[],
  { defined, marker }: HelperWork,
  sizes = defaultPieceSizes,
) {
  const labels = { links: new Set(defined.links), footnotes: new Set(defined.footnotes) };
  const pieces = piecesFrom(stretch, from, { cuts, last }, sizes, ends);
  return parseForRenderer(
    pieces.map(({ start, piece, candidates }) => ({
      start,
      piece,
      labels: firstLabelsOf(candidates, labels),
    })),
    marker,
  );
}
