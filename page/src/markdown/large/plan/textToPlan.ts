import { withLineFeeds } from "../../withLineFeeds";

// A text without line ends cannot be cut into pieces: one long line is
// parsed whole by one worker and put into the page at once, which takes
// seconds and far more memory per megabyte than the same text in many
// blocks. A document holding a longer line is shown as text at once
// instead. Long blocks of ordinary lines (a run of definitions, a long code
// block) are rendered.
export const longestRenderedLine = 512 * 1024;
export const tooLongToRender = "a line of this document is too long to render";

function holdsLineLongerThan(text: string, length: number): boolean {
  if (text.length <= length) return false;
  let lineStart = 0;
  for (;;) {
    const lineEnd = text.indexOf("\n", lineStart);
    const end = lineEnd === -1 ? text.length : lineEnd;
    if (end - lineStart > length) return true;
    if (lineEnd === -1) return false;
    lineStart = lineEnd + 1;
  }
}

/**
 * The text as the plan cuts it. A text holding a line too long to render is
 * refused here, before the block pass reads it.
 */
export function textToPlan(input: string): string {
  // A leading byte-order mark stays: the parser drops one, as the whole-text
  // parse does.
  const text = withLineFeeds(input);
  if (holdsLineLongerThan(text, longestRenderedLine)) throw new Error(tooLongToRender);
  return text;
}
