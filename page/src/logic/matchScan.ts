// Counting the matches of a query in a long document a stretch at a time, so
// that the page can answer between stretches. The result is exactly that of
// `findMatches` on the whole lowered text.

/** Characters lowered and searched in one stretch, unless a line runs longer. */
export const STRETCH_CHARS = 64 * 1024;

/**
 * A document's lowered form, made a stretch at a time as searches need it.
 * Stretches end just after a line feed: lower-casing looks at a letter's
 * neighbours only within a word (the final sigma), and a line feed is
 * neither a letter nor ignored beside one, so lowering the stretches one by
 * one gives the whole text's lowered form piece by piece. A query holds no
 * line feed unless typed in one, so no match can span two stretches.
 */
export class LoweredText {
  private readonly stretches: string[] = [];
  /** Where each stretch starts in the lowered text. */
  private readonly starts: number[] = [];
  private read = 0;
  private loweredLength = 0;
  /**
   * How often each UTF-16 unit occurs in the stretches tallied so far: a
   * one-letter query, the one with the most matches, has its count at once.
   * Only lowering ahead tallies, so a search's own lowering costs no more.
   */
  private readonly unitCounts = new Uint32Array(0x10000);
  private tallied = 0;

  constructor(
    readonly text: string,
    private readonly stretchChars = STRETCH_CHARS,
  ) {}

  /** Whether stretch `index` exists, lowering the next ones up to it. */
  has(index: number): boolean {
    while (this.stretches.length <= index && this.read < this.text.length) {
      const feed = this.text.indexOf("\n", this.read + this.stretchChars - 1);
      const end = feed < 0 ? this.text.length : feed + 1;
      const lowered = this.text.slice(this.read, end).toLowerCase();
      this.stretches.push(lowered);
      this.starts.push(this.loweredLength);
      this.loweredLength += lowered.length;
      this.read = end;
    }
    return index < this.stretches.length;
  }

  /**
   * Lowers and tallies stretch after stretch until `enough` says so or the
   * text ends; answers whether it has.
   */
  lowerAhead(enough: () => boolean): boolean {
    while (this.tallied < this.stretches.length || this.has(this.stretches.length)) {
      const lowered = this.stretches[this.tallied];
      for (let unit = 0; unit < lowered.length; unit += 1) {
        this.unitCounts[lowered.charCodeAt(unit)] += 1;
      }
      this.tallied += 1;
      if (enough()) return false;
    }
    return true;
  }

  /** How often `unit` occurs in the whole lowered text, once all of it is lowered ahead. */
  occurrences(unit: string): number | undefined {
    const complete = this.read === this.text.length && this.tallied === this.stretches.length;
    return complete ? this.unitCounts[unit.charCodeAt(0)] : undefined;
  }

  stretch(index: number): { lowered: string; start: number } {
    return { lowered: this.stretches[index], start: this.starts[index] };
  }

  /** The whole lowered text. */
  whole(): string {
    for (let index = 0; this.has(index); index += 1);
    return this.stretches.join("");
  }
}

/** The matches of one query, found a stretch at a time. */
export class MatchScan {
  readonly offsets: number[] = [];
  private next = 0;
  private done: boolean;
  private readonly query: string;

  constructor(
    private readonly lowered: LoweredText,
    query: string,
  ) {
    this.query = query.toLowerCase();
    this.done = this.query === "" || lowered.text === "";
  }

  get complete(): boolean {
    return this.done;
  }

  /**
   * How many matches there are in all, where that is known before the scan
   * is complete: a one-unit query's in a text lowered ahead.
   */
  get total(): number | undefined {
    if (this.done) return this.offsets.length;
    return this.query.length === 1 ? this.lowered.occurrences(this.query) : undefined;
  }

  /**
   * Searches stretch after stretch until `enough` says so (asked after each
   * one, so every call makes progress) or the text ends; answers whether the
   * scan is complete.
   */
  advance(enough: () => boolean): boolean {
    if (this.done) return true;
    if (this.query.includes("\n")) {
      // Only a query of several lines can span stretches; it is rare enough to take in one go.
      pushMatches(this.offsets, this.lowered.whole(), this.query, 0);
      this.done = true;
      return true;
    }
    while (this.lowered.has(this.next)) {
      const { lowered, start } = this.lowered.stretch(this.next);
      pushMatches(this.offsets, lowered, this.query, start);
      this.next += 1;
      if (enough()) break;
    }
    this.done = !this.lowered.has(this.next);
    return this.done;
  }

  /** Finishes the scan at once. */
  finish(): readonly number[] {
    this.advance(() => false);
    return this.offsets;
  }
}

function pushMatches(into: number[], lowered: string, query: string, start: number): void {
  let hit = lowered.indexOf(query);
  while (hit >= 0) {
    into.push(start + hit);
    hit = lowered.indexOf(query, hit + 1);
  }
}

/** An `enough` that says so once `milliseconds` have passed since it was made. */
export function forAbout(milliseconds: number, now: () => number = () => performance.now()) {
  const until = now() + milliseconds;
  return () => now() >= until;
}
