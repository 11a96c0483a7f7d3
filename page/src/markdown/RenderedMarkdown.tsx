import Markdown, { type Components } from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import remarkGfm from "remark-gfm";
import { DocumentLink } from "./DocumentLink";
import { withLineFeeds } from "./withLineFeeds";

// The renderer gets exactly these settings and nothing else. Its own defaults
// do the rest: HTML written in a document becomes text holding the source
// characters, and link and image addresses go through its address filter.
const remarkPlugins = [remarkGfm];
const rehypePlugins = [rehypeHighlight];
const components: Components = { a: DocumentLink };

export function RenderedMarkdown({ text }: { text: string }) {
  return (
    <Markdown remarkPlugins={remarkPlugins} rehypePlugins={rehypePlugins} components={components}>
      {withLineFeeds(text)}
    </Markdown>
  );
}
