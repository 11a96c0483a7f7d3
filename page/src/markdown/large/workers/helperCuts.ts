import {
  defaultPieceSizes,
  guessStretches,
  nextStretchIn,
  parsePiecesOfRead,
  StretchPieces,
  type GuessedStretch,
  type PieceEntry,
  type PiecePlan,
  type StretchRead,
} from "../plan";
import type { CutsReply, CutsRequest, HelperWork, ParsedPiece } from "./renderProtocol";
import { finishApart, placeholderMarker } from "../convert";

// Beside several helpers the render worker reads this share of the text's
// block pass, against one for each helper: it also parses its own stretch's
// pieces and puts every piece in order. Beside a lone helper it takes an
// equal share, which is what keeps the two of them level on two processors.
const RENDERER_SHARE = 0.5;

/** The stretches of `text` that the render worker and `helpers` read side by side. */
export function stretchesToRead(text: string, helpers: number): GuessedStretch[] {
  return guessStretches(text, helpers + 1, undefined, helpers === 1 ? 1 : RENDERER_SHARE);
}

// Where a helper will offer its next cuts from, and the wait for them.
interface Awaited {
  from: number;
  arrived: Promise<void>;
  arrive(): void;
}

function awaitedAt(from: number): Awaited {
  let arrive!: () => void;
  const arrived = new Promise<void>((resolve) => (arrive = resolve));
  return { from, arrived, arrive };
}

/**
 * The block pass of a text read side by side: the helpers on `ports` each
 * read a stretch that starts at a likely cut (see `stretchesToRead`), and
 * send its cuts a part at a time; the plan takes them once it reaches that
 * start as a cut, and where it does not, it reads on itself. Replies come in
 * through `answer`.
 */
export class StretchReaders {
  /** Where the helpers' stretches start, in slot order. */
  readonly ends: number[];
  private readonly stretches: GuessedStretch[];
  // What each helper is still to send; undefined once it is done.
  private readonly next: (Awaited | undefined)[];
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
    this.next = this.ends.map(awaitedAt);
  }

  /**
   * Sends the helpers their stretches to read, and the work that `workFor`
   * makes to do with them, the first time only.
   */
  ask(workFor?: () => HelperWork) {
    if (this.asked) return;
    this.asked = true;
    const work = workFor?.();
    this.stretches.forEach(({ from, text: stretch, last }, slot) =>
      this.ports[slot].postMessage({
        stretch,
        from,
        last,
        ends: this.ends,
        work,
      } satisfies CutsRequest),
    );
  }

  /** The plan that takes the helpers' cuts; made while they read. */
  attach(plan: PiecePlan) {
    this.plan = plan;
    for (const offer of this.early.splice(0)) plan.offer(...offer);
  }

  /**
   * Helper `slot` found `cuts` in its stretch after those it sent before
   * (`done` when they are its last), or could not (`null`): the plan then
   * reads on itself.
   */
  answer(slot: number, cuts: readonly number[] | null, done = true) {
    const awaited = this.next[slot];
    if (!awaited) return;
    const { from, last } = this.stretches[slot];
    if (cuts && cuts.length === 0 && !done) return;
    if (cuts) {
      const found = cuts.map((cut) => cut + from);
      const offer = [awaited.from, found, last && done, slot] as const;
      if (this.plan) this.plan.offer(...offer);
      else this.early.push([...offer]);
      this.next[slot] = done ? undefined : awaitedAt(found[found.length - 1]);
    } else {
      this.next[slot] = undefined;
    }
    awaited.arrive();
  }

  /** Helper `slot` is gone. */
  lost(slot: number) {
    this.answer(slot, null);
  }

  /**
   * Plans on until `enough()` says so or every piece is planned, waiting for
   * a helper's cuts where the plan has reached the place it reads on from,
   * once the helpers have been asked.
   */
  async planUntil(enough: () => boolean) {
    const plan = this.plan!;
    while (!enough() && !plan.complete) {
      const awaited = this.asked ? this.next.find((next) => next?.from === plan.readTo) : undefined;
      if (awaited) await awaited.arrived;
      else plan.readOn();
    }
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

type DefinedSets = { links: Set<string>; footnotes: Set<string> };

/**
 * The pieces that one read of the block pass ends, parsed from that pass and
 * finished, each as the render worker would parse it first.
 */
function* finishRead(
  read: StretchRead,
  readFrom: number,
  pieces: readonly PieceEntry[],
  from: number,
  marker: string,
  defined: DefinedSets,
): Generator<ParsedPiece, void, undefined> {
  const parsed = parsePiecesOfRead(read, from + readFrom, pieces, defined);
  for (const [n, { children, offset, labels }] of parsed.entries()) {
    const { start, piece } = pieces[n];
    yield {
      kind: "parsed",
      start,
      length: piece.text.length,
      ...finishApart(children, labels, marker, offset),
    };
  }
}

/**
 * What a helper sends back for `request`, in order: the cuts it reads in its
 * stretch, a part of the block pass at a time, each about `readLength`
 * characters long (a piece's, with work), and when it is given work, after
 * each part, the pieces that part's cuts end, parsed and finished as the
 * render worker would parse them first, cut as a plan of `sizes` cuts them.
 * Each part ends a piece, so that every piece is parsed from the block pass
 * that found its cuts and no text is read twice.
 */
export function* helpWithStretch(
  { stretch, from, last, ends, work }: CutsRequest,
  sizes = defaultPieceSizes,
  readLength = work ? sizes.largestPieceSize : undefined,
): Generator<CutsReply | ParsedPiece, void, undefined> {
  // Without work no piece is wanted, and the block pass reads as far at a
  // time as the plan's own.
  const parsing = work && {
    pieces: new StretchPieces(stretch, from, sizes, ends),
    marker: work.marker,
    defined: { links: new Set(work.defined.links), footnotes: new Set(work.defined.footnotes) },
  };
  for (let readFrom = 0; ;) {
    const read = nextStretchIn(stretch, readFrom, last, readLength);
    yield { kind: "cuts", cuts: read.cuts, done: read.last };
    if (parsing && !parsing.pieces.ended) {
      const { pieces, marker, defined } = parsing;
      const ended = pieces.take(read.cuts, read.last && last);
      yield* finishRead(read, readFrom, ended, from, marker, defined);
    }
    if (read.last) return;
    readFrom = read.cuts[read.cuts.length - 1];
  }
}
