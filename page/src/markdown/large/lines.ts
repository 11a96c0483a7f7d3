// Lines as the parser sees them: ended by CR LF, CR or LF. The pieces' texts
// hold line feeds only, the document's text as it was read may hold any.

/**
 * Walks `text` forward line by line, from its first line (line 1). It looks
 * for the next LF and the next CR apart, each only once it is passed, so a
 * text without CR costs one search per line.
 */
export class LineWalker {
  /** The line reached. */
  line: number;
  /** Where the line reached starts. */
  offset: number;
  // The next LF and CR at or after `offset`; -1 once there is none, -2 before the first search.
  private feed = -2;
  private carriageReturn = -2;

  /** Starts at line `line`, which starts at `offset`. */
  constructor(
    private readonly text: string,
    line = 1,
    offset = 0,
  ) {
    this.line = line;
    this.offset = offset;
  }

  /** Goes on to line `wanted`, or to the last line if there are fewer; answers where it starts. */
  advanceTo(wanted: number): number {
    const { text } = this;
    while (this.line < wanted) {
      if (this.feed !== -1 && this.feed < this.offset) this.feed = text.indexOf("\n", this.offset);
      if (this.carriageReturn !== -1 && this.carriageReturn < this.offset) {
        this.carriageReturn = text.indexOf("\r", this.offset);
      }
      const { feed, carriageReturn } = this;
      if (feed < 0 && carriageReturn < 0) break;
      this.line += 1;
      if (carriageReturn >= 0 && (feed < 0 || carriageReturn < feed)) {
        this.offset = carriageReturn + (feed === carriageReturn + 1 ? 2 : 1);
      } else {
        this.offset = feed + 1;
      }
    }
    return this.offset;
  }
}

/** Lines in `text`, the last one counted whether or not a line end closes it. */
export function countLines(text: string): number {
  const walker = new LineWalker(text);
  walker.advanceTo(Infinity);
  return walker.offset === text.length ? walker.line - 1 : walker.line;
}
