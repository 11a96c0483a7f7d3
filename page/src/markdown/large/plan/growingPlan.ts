import { nextStretch } from "./blockCuts";
import type { BlockPass, Labels } from "../parse";
import {
  findDefinitionSites,
  findLabelCandidates,
  type DefinitionSites,
  type LabelCandidates,
} from "./referenceLabels";
import { PieceCutter, type Piece, type PieceSizes } from "./splitIntoPieces";

// Where the pieces are cut and which labels each may use or define, worked
// out as the block pass reads on: the first pieces are known after one short
// stretch of it, long before the last. Where each label may be defined comes
// from one quick scan of the whole text, so a piece is parsed with the
// labels other pieces most likely define without waiting for them, and the
// renderer knows which later pieces it must see before it shows a piece.

export type LabelKind = "links" | "footnotes";

/** A piece as planned: where it starts, its text and the labels it looks as if it used or defined. */
export interface PieceEntry {
  start: number;
  piece: Piece;
  candidates: LabelCandidates;
}

// The plan reads the block pass a piece at a time, so that each piece can be
// parsed from the read that found it, but no less than this at a time: a read
// costs a little besides its length.
const SHORTEST_READ = 4 * 1024;

// Reads kept for their pieces hold the block pass's events, many times their
// text's size, and the plan may read far ahead of the pieces being parsed
// (to where a label is defined): pieces read beyond this much are parsed
// from their text instead. A read is kept whatever its length while no other
// is: one long block is read in one, and reading it twice would double the
// longest part of its parse.
const LONGEST_KEPT = 256 * 1024;

/** A read of the block pass made by the plan, kept until its pieces are parsed. */
export interface OwnRead {
  /** Where it starts, and its text. */
  from: number;
  stretch: string;
  pass: BlockPass;
  /** The pieces it ends, by index. */
  pieces: number[];
}

/** Labels that may be defined somewhere, as the plan hands them to another worker. */
export interface DefinedLabels {
  links: ReadonlySet<string> | ReadonlyMap<string, unknown>;
  footnotes: ReadonlySet<string> | ReadonlyMap<string, unknown>;
}

/**
 * The labels a piece is parsed as knowing of before anything is known of the
 * others: those defined elsewhere. One it may define itself is left out
 * (checked once it is parsed), which keeps a long run of definitions from
 * being parsed twice over. A `[^x]:` line mostly defines footnote `x`, and
 * only where a footnote cannot start a link labelled `^x`; while footnote `x`
 * may be defined the link is not assumed, as `[^x]` would call the footnote.
 */
export function firstLabelsOf(candidates: LabelCandidates, defined: DefinedLabels): Labels {
  const callsFootnote = (key: string) => key.startsWith("^") && defined.footnotes.has(key.slice(1));
  return {
    links: [...candidates.links].filter(
      (key) =>
        defined.links.has(key) && !candidates.linkDefinitions.has(key) && !callsFootnote(key),
    ),
    footnotes: [...candidates.footnotes].filter(
      (key) => defined.footnotes.has(key) && !candidates.footnoteDefinitions.has(key),
    ),
  };
}

export function pieceEntry(text: string, start: number, end: number): PieceEntry {
  const piece = { text: text.slice(start, end) };
  return { start, piece, candidates: findLabelCandidates(piece.text) };
}

/** Cuts read by another worker from one of the plan's `ends`. */
interface Offer {
  cuts: readonly number[];
  last: boolean;
  by: number;
}

export class PiecePlan {
  readonly entries: PieceEntry[] = [];
  /** Whether every piece is planned. */
  complete = false;
  private known = 0;
  private readonly cutter: PieceCutter;
  private readonly ends: ReadonlySet<number>;
  private readonly offers = new Map<number, Offer>();
  // Where each worker's last offer ends, for the next to go on from.
  private readonly offeredTo = new Map<number, number>();
  private readonly parsedBy = new Map<number, number>();
  private readonly sites: DefinitionSites;
  private readonly kept = new Map<number, OwnRead>();
  private keptLength = 0;

  /**
   * `ends`: where other workers read the block pass from, each a likely cut;
   * a piece ends at each that is a cut (see `PieceCutter`).
   */
  constructor(
    readonly text: string,
    sizes: PieceSizes,
    ends: readonly number[] = [],
  ) {
    this.ends = new Set(ends);
    this.cutter = new PieceCutter(0, sizes, this.ends);
    this.sites = findDefinitionSites(text);
  }

  /** The last cut known, or the start: the block pass goes on from there. */
  get readTo(): number {
    return this.known;
  }

  /** Every label that may be defined somewhere in the text. */
  get defined(): DefinedLabels {
    return this.sites;
  }

  /**
   * The cuts that worker `by` read from `from`, one of the plan's ends or the
   * last cut it offered before, to take once the plan reaches it as a cut;
   * `last` when they reach the end.
   */
  offer(from: number, cuts: readonly number[], last: boolean, by: number) {
    const goesOn = this.offeredTo.get(by) === from;
    if (!(this.ends.has(from) || goesOn) || from < this.known) return;
    this.offers.set(from, { cuts, last, by });
    if (cuts.length > 0) this.offeredTo.set(by, cuts[cuts.length - 1]);
  }

  /** Plans on: takes the cuts offered from where the plan is, or reads the next stretch. */
  readOn() {
    if (this.complete) return;
    const offered = this.offers.get(this.known);
    if (offered) {
      this.offers.delete(this.known);
      this.take(offered.cuts, offered.last, offered.by);
      return;
    }
    const from = this.known;
    const read = nextStretch(this.text, from, Math.max(this.cutter.size, SHORTEST_READ));
    const first = this.entries.length;
    this.take(read.cuts, read.last);
    const pieces = Array.from({ length: this.entries.length - first }, (_, n) => first + n);
    const room = this.keptLength === 0 || this.keptLength + read.stretch.length <= LONGEST_KEPT;
    if (pieces.length > 0 && room) {
      const kept = { from, stretch: read.stretch, pass: read.pass, pieces };
      for (const index of pieces) this.kept.set(index, kept);
      this.keptLength += read.stretch.length;
    }
  }

  /**
   * The read that found piece `index`, if the plan made it and still keeps
   * it; it is given up, for all its pieces, to be parsed once.
   */
  takeRead(index: number): OwnRead | undefined {
    const read = this.kept.get(index);
    if (!read) return undefined;
    for (const piece of read.pieces) this.kept.delete(piece);
    this.keptLength -= read.stretch.length;
    return read;
  }

  // A cut at another worker's start ends what is taken here: from there on
  // that worker's cuts are taken, once offered. The last cut of each read,
  // here or by another worker, ends a piece, as it ends one there.
  private take(cuts: readonly number[], last: boolean, by?: number) {
    for (const cut of cuts) {
      if (cut <= this.known) continue;
      const start = this.cutter.cut(cut);
      if (start !== undefined) this.add(start, cut, by);
      this.known = cut;
      if (this.ends.has(cut)) return;
    }
    if (!last) {
      const start = this.cutter.endAt(this.known);
      if (start !== undefined) this.add(start, this.known, by);
      return;
    }
    this.add(this.cutter.openFrom, this.text.length, by);
    this.complete = true;
  }

  private add(start: number, end: number, by?: number) {
    if (by !== undefined) this.parsedBy.set(start, by);
    this.entries.push(pieceEntry(this.text, start, end));
  }

  /** The worker that was given piece `index` to parse with its cuts, if any. */
  parser(index: number): number | undefined {
    return this.parsedBy.get(this.entries[index].start);
  }

  /** Whether piece `index` exists, planning on as far as it takes. */
  hasPiece(index: number): boolean {
    while (this.entries.length <= index && !this.complete) this.readOn();
    return index < this.entries.length;
  }

  private get plannedTo(): number {
    const last = this.entries[this.entries.length - 1];
    return last ? last.start + last.piece.text.length : 0;
  }

  /** Whether the piece holding `offset` is planned. */
  covers(offset: number): boolean {
    return this.complete || offset < this.plannedTo;
  }

  /** The piece that holds `offset`, planning on as far as it takes. */
  pieceAt(offset: number): number {
    while (!this.covers(offset)) this.readOn();
    let low = 0;
    let high = this.entries.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.entries[middle].start <= offset) low = middle;
      else high = middle - 1;
    }
    return low;
  }

  /** Whether some piece may define label `key`. */
  mayBeDefined(kind: LabelKind, key: string): boolean {
    return this.sites[kind].has(key);
  }

  /** The pieces that may define label `key`, in document order, planned as they are asked for. */
  *definers(kind: LabelKind, key: string): Generator<number, void, undefined> {
    let last = -1;
    for (const at of this.sites[kind].get(key) ?? []) {
      const index = this.pieceAt(at);
      if (index !== last) yield (last = index);
    }
  }

  firstLabels(entry: PieceEntry): Labels {
    return firstLabelsOf(entry.candidates, this.sites);
  }

  // A label resolves to its first definition, which is nearly always the
  // first place that looks like one.
  private *firstSites(index: number) {
    const { candidates } = this.entries[index];
    for (const [kind, keys] of [
      ["links", candidates.links],
      ["footnotes", candidates.footnotes],
    ] as const) {
      for (const key of keys) {
        const first = this.sites[kind].get(key)?.[0];
        if (first !== undefined) yield first;
      }
    }
  }

  /** How far the plan must reach before piece `index` is finished: its labels' likely definitions. */
  reachOf(index: number): number {
    let reach = -1;
    for (const at of this.firstSites(index)) reach = Math.max(reach, at);
    return reach;
  }

  /** The other pieces whose definitions piece `index` most likely uses. */
  needs(index: number): number[] {
    const found = new Set<number>();
    for (const at of this.firstSites(index)) found.add(this.pieceAt(at));
    found.delete(index);
    return [...found];
  }
}

/**
 * The pieces a worker that reads the block pass of `stretch`, which starts at
 * `from`, one of a plan's `ends`, finds in it, as its cuts come in: those the
 * plan cuts alike once it takes these cuts. No piece is found after the
 * first of `ends` beyond `from`, where another worker's pieces start.
 */
export class StretchPieces {
  private readonly stops: ReadonlySet<number>;
  private readonly cutter: PieceCutter;
  private over = false;

  constructor(
    private readonly stretch: string,
    private readonly from: number,
    sizes: PieceSizes,
    ends: readonly number[],
  ) {
    this.stops = new Set(ends);
    this.cutter = new PieceCutter(from, sizes, this.stops);
  }

  /** Whether no more pieces will be found. */
  get ended(): boolean {
    return this.over;
  }

  /**
   * The pieces that the next part of the cuts ends (offsets in the stretch,
   * in order, after those given before): the last cut of a part ends a piece,
   * as a plan that takes the part ends one there; `last` once the stretch is
   * read to the end of the text, which ends the last piece instead.
   */
  take(cuts: readonly number[], last: boolean): PieceEntry[] {
    const pieces: PieceEntry[] = [];
    for (const cut of cuts) {
      if (this.over) return pieces;
      const start = this.cutter.cut(cut + this.from);
      if (start !== undefined) pieces.push(this.entry(start, cut));
      if (this.stops.has(cut + this.from)) this.over = true;
    }
    if (this.over) return pieces;
    const end = last ? this.stretch.length : cuts[cuts.length - 1];
    const start = end === undefined ? undefined : this.cutter.endAt(end + this.from);
    if (start !== undefined) pieces.push(this.entry(start, end!));
    this.over = last;
    return pieces;
  }

  private entry(start: number, end: number): PieceEntry {
    return { ...pieceEntry(this.stretch, start - this.from, end), start };
  }
}
