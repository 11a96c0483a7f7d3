import type { ConformanceExample } from "./conformanceData";
import { normalizeHtml } from "./normalizeHtml";
import { renderVariant, type RenderVariant } from "./renderVariants";

// Each way the reader's output may legitimately differ from the specification
// examples. A category only excuses an example when its check shows the
// difference really is of that kind: undo that one effect and the outputs match.
export interface MismatchCategory {
  id: string;
  /** The class the measured reference results give this category (they used plain links). */
  referenceClass?: RegExp;
  explains(example: ConformanceExample, actual: string, expected: string): boolean;
}

const normalizedVariant = (example: ConformanceExample, variant: RenderVariant) =>
  normalizeHtml(renderVariant(example.markdown, variant).html);

// The examples whose expected HTML was produced with no GFM extension enabled.
const runsWithoutExtensions = (example: ConformanceExample) =>
  example.source === undefined || (example.source === "spec.txt" && example.extension === null);

function withoutHighlightMarkup(html: string): string {
  return html
    .replace(/<\/?span[^>]*>/g, "")
    .replace(/ class="hljs"/g, "")
    .replace(/ class="hljs /g, ' class="');
}

function withoutTaskListClasses(html: string): string {
  return html.replace(/ class="(?:task-list-item|contains-task-list)"/g, "");
}

// Footnote markup differs in every detail between renderers (ids, classes,
// data attributes, the heading); what must agree is the text, the numbering,
// where the back-links go and the structure around them.
function footnoteSkeleton(html: string): string {
  return html
    .replace(/<h2 class="sr-only" id="footnote-label">Footnotes<\/h2>/g, "")
    .replace(/<(sup|section|li)(?: [^>]*)?>/g, "<$1>")
    .replace(/<a [^>]*href="#[^"]*fnref[^"]*"[^>]*>/g, '<a href="#fnref">')
    .replace(/<a [^>]*href="#[^"]*fn[^"]*"[^>]*>/g, '<a href="#fn">');
}

function withoutFtpLinks(html: string): string {
  return html.replace(/<a href="ftp:[^"]*">([^<]*)<\/a>/g, "$1");
}

export const MISMATCH_CATEGORIES: MismatchCategory[] = [
  {
    id: "HTML shown as text",
    referenceClass: /^raw HTML shown as text/,
    explains(example, actual, expected) {
      const variant = renderVariant(example.markdown, { rawAsMarkup: true });
      return (
        variant.rawNodeCount > 0 &&
        normalizeHtml(variant.html) === expected &&
        normalizeHtml(variant.htmlWithRawAsText) === actual
      );
    },
  },
  {
    id: "tag filter",
    referenceClass: /^tagfilter/,
    explains(example, actual, expected) {
      const variant = renderVariant(example.markdown, { rawAsMarkup: true, tagFilter: true });
      return (
        normalizeHtml(variant.html) === expected &&
        normalizeHtml(variant.htmlWithRawAsText) === actual
      );
    },
  },
  {
    id: "filtered address",
    referenceClass: /^URL filter/,
    explains(example, actual, expected) {
      return (
        /(?:href|src)=""/.test(actual) &&
        normalizedVariant(example, { keepAllAddresses: true }) === expected
      );
    },
  },
  {
    id: "highlight markup",
    referenceClass: /^highlight markup/,
    explains(example, actual, expected) {
      return (
        actual.includes('class="hljs') &&
        withoutHighlightMarkup(actual) === expected &&
        normalizedVariant(example, { withoutHighlight: true }) === expected
      );
    },
  },
  {
    id: "GFM extension on an example run without extensions",
    referenceClass: /^GFM extension/,
    explains(example, _actual, expected) {
      return (
        runsWithoutExtensions(example) &&
        normalizedVariant(example, { withoutGfm: true }) === expected
      );
    },
  },
  {
    id: "link title not shown",
    explains(example, actual, expected) {
      return (
        /<a [^>]*title="/.test(expected) &&
        !/<a [^>]*title="/.test(actual) &&
        normalizedVariant(example, { plainLinks: true }) === expected
      );
    },
  },
  {
    id: "task-list class attributes",
    referenceClass: /^task-list markup/,
    explains(_example, actual, expected) {
      return (
        actual !== withoutTaskListClasses(actual) && withoutTaskListClasses(actual) === expected
      );
    },
  },
  {
    id: "footnote markup",
    referenceClass: /^footnote markup/,
    explains(_example, actual, expected) {
      return actual.includes("<section") && footnoteSkeleton(actual) === footnoteSkeleton(expected);
    },
  },
  {
    id: "ftp addresses are not extended autolinks",
    referenceClass: /^other/,
    explains(_example, actual, expected) {
      return expected.includes('<a href="ftp:') && withoutFtpLinks(expected) === actual;
    },
  },
];

export function explainMismatch(
  example: ConformanceExample,
  actual: string,
  expected: string,
): MismatchCategory | undefined {
  return MISMATCH_CATEGORIES.find((category) => category.explains(example, actual, expected));
}
