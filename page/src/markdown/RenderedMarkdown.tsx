import Markdown, { type Components } from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import remarkGfm from "remark-gfm";
import { DocumentLink } from "./DocumentLink";

// The renderer gets exactly these settings and nothing else. Its own defaults
// do the rest: HTML written in a document becomes text holding the source
// characters, and link and image addresses go through its address filter.
const remarkPlugins = [remarkGfm];
const rehypePlugins = [rehypeHighlight];
const components: Components = { a: DocumentLink };

// Markdown treats CR, CR LF and LF alike as line ends, but the parser copies
// them verbatim into code blocks and text, and the web view draws a lone CR
// inside preformatted text as nothing: a CR-only document's code blocks would
// collapse onto one line. Giving the parser LF only changes no parse.
function withLineFeeds(text: string): string {
  return text.replace(/\r\n?/g, "\n");
}

export function RenderedMarkdown({ text }: { text: string }) {
  return (
    <Markdown remarkPlugins={remarkPlugins} rehypePlugins={rehypePlugins} components={components}>
      {withLineFeeds(text)}
    </Markdown>
  );
}
