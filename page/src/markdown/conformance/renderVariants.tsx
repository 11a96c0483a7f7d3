import type { ReactElement } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import Markdown from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import remarkGfm from "remark-gfm";
import { DocumentLink } from "../DocumentLink";
import { MarkdownView } from "../MarkdownView";

// The attributes every document link gains; the reference HTML has none.
const DOCUMENT_LINK_ATTRIBUTES = / target="_blank" rel="noopener noreferrer"/g;

interface TreeNode {
  type: string;
  value?: string;
  children?: TreeNode[];
}

export interface RenderVariant {
  /** Emit HTML written in the document as markup instead of text. */
  rawAsMarkup?: boolean;
  /** Keep every address as written. */
  keepAllAddresses?: boolean;
  withoutGfm?: boolean;
  withoutHighlight?: boolean;
  /** Render links as plain anchors, with every attribute the Markdown gives them. */
  plainLinks?: boolean;
  /** With rawAsMarkup: escape the tags that GFM's tag filter disallows. */
  tagFilter?: boolean;
}

// The tags that GFM's tag filter neutralises by escaping their opening "<".
const DISALLOWED_RAW_TAG =
  /<(?=\/?(?:title|textarea|style|xmp|iframe|noembed|noframes|script|plaintext)[\s/>])/gi;

const PLACEHOLDER = (index: number) => `QVRAWNODE${index}QVRAWNODE`;
const PLACEHOLDER_PATTERN = /QVRAWNODE(\d+)QVRAWNODE/g;

function toStaticHtml(element: ReactElement): string {
  return renderToStaticMarkup(element).replace(DOCUMENT_LINK_ATTRIBUTES, "");
}

/** The view as the reader shows it, minus the link attributes it always adds. */
export function renderActual(markdown: string): string {
  return toStaticHtml(<MarkdownView text={markdown} />);
}

export interface VariantOutput {
  html: string;
  /** The same output with each raw node shown as escaped text, as the view does. */
  htmlWithRawAsText: string;
  rawNodeCount: number;
}

/** The same renderer with one or more of its settings changed. */
export function renderVariant(markdown: string, variant: RenderVariant): VariantOutput {
  const rawValues: string[] = [];
  // React only ever outputs text, so raw nodes travel as placeholders and are
  // put back afterwards.
  const markRawNodes = () => (tree: TreeNode) => {
    const walk = (node: TreeNode) => {
      node.children?.forEach((child, index, siblings) => {
        if (child.type === "raw") {
          siblings[index] = { type: "text", value: PLACEHOLDER(rawValues.length) };
          rawValues.push(child.value ?? "");
        } else {
          walk(child);
        }
      });
    };
    walk(tree);
  };
  const html = toStaticHtml(
    <Markdown
      remarkPlugins={variant.withoutGfm ? [] : [remarkGfm]}
      rehypePlugins={[markRawNodes, ...(variant.withoutHighlight ? [] : [rehypeHighlight])]}
      components={variant.plainLinks ? undefined : { a: DocumentLink }}
      urlTransform={variant.keepAllAddresses ? (address) => address : undefined}
    >
      {markdown}
    </Markdown>,
  );
  const substitute = (show: (raw: string) => string) =>
    html.replace(PLACEHOLDER_PATTERN, (_, index: string) => show(rawValues[Number(index)]));
  return {
    html: variant.rawAsMarkup
      ? substitute((raw) => (variant.tagFilter ? raw.replace(DISALLOWED_RAW_TAG, "&lt;") : raw))
      : substitute(escapeHtmlText),
    htmlWithRawAsText: substitute(escapeHtmlText),
    rawNodeCount: rawValues.length,
  };
}

function escapeHtmlText(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}
