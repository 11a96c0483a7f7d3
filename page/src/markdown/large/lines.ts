// Lines as the parser sees them: ended by CR LF, CR or LF. The pieces' texts
// hold line feeds only, the document's text as it was read may hold any.

const LINE_END = /\r\n|\r|\n/g;

/** Walks `text` forward line by line, from its first line (line 1). */
export class LineWalker {
  private readonly ends = new RegExp(LINE_END);
  /** The line reached. */
  line = 1;
  /** Where the line reached starts. */
  offset = 0;

  constructor(private readonly text: string) {}

  /** Goes on to line `wanted`, or to the last line if there are fewer; answers where it starts. */
  advanceTo(wanted: number): number {
    while (this.line < wanted) {
      const end = this.ends.exec(this.text);
      if (!end) break;
      this.line += 1;
      this.offset = end.index + end[0].length;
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
