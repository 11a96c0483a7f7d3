import { useContext } from "react";
import Markdown, { defaultUrlTransform, type Components, type UrlTransform } from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import remarkGfm from "remark-gfm";
import { documentImageAddress } from "../logic/documentAddress";
import { keepParsedTree } from "../navigation/renderedTrees";
import { DocumentLink } from "./DocumentLink";
import { DocumentLinksContext } from "./documentLinks";
import { withLineFeeds } from "./withLineFeeds";

// The renderer gets exactly these settings and nothing else. Its own defaults
// do the rest: HTML written in a document becomes text holding the source
// characters, and link and image addresses go through its address filter.
// Keeping the parsed tree changes nothing in it.
const remarkPlugins = [remarkGfm, keepParsedTree];
const rehypePlugins = [rehypeHighlight];
const components: Components = { a: DocumentLink };

export function RenderedMarkdown({ text }: { text: string }) {
  const links = useContext(DocumentLinksContext);
  // Beside a document, a picture's relative address is resolved against its
  // folder, after the renderer's own filter.
  const urlTransform: UrlTransform | undefined = links
    ? (url, key, node) => {
        const filtered = defaultUrlTransform(url);
        return key === "src" && node.tagName === "img"
          ? documentImageAddress(filtered, links.documentPath, links.separator)
          : filtered;
      }
    : undefined;
  return (
    <Markdown
      remarkPlugins={remarkPlugins}
      rehypePlugins={rehypePlugins}
      components={components}
      urlTransform={urlTransform}
    >
      {withLineFeeds(text)}
    </Markdown>
  );
}
