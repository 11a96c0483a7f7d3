import type { Root as HastRoot } from "hast";
import { urlAttributes } from "html-url-attributes";
import { defaultUrlTransform } from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import { visit } from "unist-util-visit";
import { VFile } from "vfile";

// The steps react-markdown takes after converting to HTML, applied to one
// converted piece. Each of them only looks at a node and its own content, so
// a piece comes out as it would inside the whole document.

const highlight = rehypeHighlight();

/** Highlights code, shows raw HTML as text and filters addresses, in place. */
export function finishPiece(tree: HastRoot): HastRoot {
  highlight(tree, new VFile());
  visit(tree, (node, index, parent) => {
    if (node.type === "raw" && parent && typeof index === "number") {
      parent.children[index] = { type: "text", value: node.value };
      return index;
    }
    if (node.type === "element") {
      for (const key in urlAttributes) {
        if (Object.hasOwn(urlAttributes, key) && Object.hasOwn(node.properties, key)) {
          const test = urlAttributes[key];
          if (test === null || test.includes(node.tagName)) {
            node.properties[key] = defaultUrlTransform(String(node.properties[key] || ""));
          }
        }
      }
    }
    return undefined;
  });
  return tree;
}
