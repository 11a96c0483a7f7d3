import type { TocEntry } from "./types";

const LINE_FEED = "\n";
const NUMBER_SIGN = 0x23;
const CARRIAGE_RETURN = 0x0d;
/** `\s` is Unicode white space; `.` stops at CR, LF, U+2028 and U+2029. */
const HEADING = /^(#{2,4})\s+(.+)$/u;
const INLINE_MARKS = /[*_~`]/g;
/** Estimated height of one source line in the rendered view, in pixels. */
const LINE_HEIGHT = 24;

/**
 * Lists the level 2-4 headings of a Markdown text, one line at a time and without regard to
 * Markdown blocks. One CR at the end of a line is dropped first, so documents with CRLF line
 * endings list their headings too.
 */
export function extractToc(text: string): TocEntry[] {
  const entries: TocEntry[] = [];
  let start = 0;
  let line = 0;
  // Walking line starts avoids materialising every line of a large document; only lines that
  // begin with two number signs are cut out and matched.
  while (start <= text.length) {
    const feed = text.indexOf(LINE_FEED, start);
    const end = feed < 0 ? text.length : feed;
    if (text.charCodeAt(start) === NUMBER_SIGN && text.charCodeAt(start + 1) === NUMBER_SIGN) {
      const contentEnd = text.charCodeAt(end - 1) === CARRIAGE_RETURN ? end - 1 : end;
      const match = HEADING.exec(text.slice(start, contentEnd));
      if (match) {
        entries.push({
          level: match[1].length as TocEntry["level"],
          text: match[2].replace(INLINE_MARKS, "").trim(),
          line,
        });
      }
    }
    if (feed < 0) break;
    start = feed + 1;
    line += 1;
  }
  return entries;
}

/** Scroll offset that brings a heading's source line near the top of the content element. */
export function tocScrollOffset(line: number): number {
  return Math.max(0, (line - 2) * LINE_HEIGHT);
}
