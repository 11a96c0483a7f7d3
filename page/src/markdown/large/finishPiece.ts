import type { Root as HastRoot } from "hast";
import { urlAttributes } from "html-url-attributes";
import { defaultUrlTransform } from "react-markdown";
import { visit } from "unist-util-visit";
import { highlightTree, type KnownHighlights } from "./highlightCode";

// The steps react-markdown takes after converting to HTML, applied to one
// converted piece. Each of them only looks at a node and its own content, so
// a piece comes out as it would inside the whole document. Highlighting
// reads only a code block's text, which holds no raw HTML and no address,
// so it may come last.

/**
 * Shows raw HTML as text, filters addresses and highlights code, in place.
 * `known` holds code blocks already highlighted where they were parsed.
 */
export function finishPiece(tree: HastRoot, known?: KnownHighlights): HastRoot {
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
  highlightTree(tree, known);
  return tree;
}
