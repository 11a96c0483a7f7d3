// Markdown treats CR, CR LF and LF alike as line ends, but the parser copies
// them verbatim into code blocks and text, and the web view draws a lone CR
// inside preformatted text as nothing: a CR-only document's code blocks would
// collapse onto one line. Giving the parser LF only changes no parse.
export function withLineFeeds(text: string): string {
  return text.replace(/\r\n?/g, "\n");
}

/**
 * Where each offset into `withLineFeeds(text)` lies in `text` itself, where
 * each CR LF was one character longer.
 */
export function offsetsInOriginal(text: string): (offset: number) => number {
  // Where each CR LF's LF stands in the LF-only text.
  const feeds: number[] = [];
  for (let at = text.indexOf("\r\n"); at >= 0; at = text.indexOf("\r\n", at + 2)) {
    feeds.push(at - feeds.length);
  }
  if (feeds.length === 0) return (offset) => offset;
  return (offset) => {
    let low = 0;
    let high = feeds.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (feeds[middle] < offset) low = middle + 1;
      else high = middle;
    }
    return offset + low;
  };
}
