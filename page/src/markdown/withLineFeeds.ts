// Markdown treats CR, CR LF and LF alike as line ends, but the parser copies
// them verbatim into code blocks and text, and the web view draws a lone CR
// inside preformatted text as nothing: a CR-only document's code blocks would
// collapse onto one line. Giving the parser LF only changes no parse.
export function withLineFeeds(text: string): string {
  return text.replace(/\r\n?/g, "\n");
}
