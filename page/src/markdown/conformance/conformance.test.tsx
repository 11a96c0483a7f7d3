// @vitest-environment jsdom
import { afterAll, describe, expect, test } from "vitest";
import {
  loadCommonMark,
  loadGfm,
  loadReferenceMismatches,
  type ConformanceExample,
  type ReferenceMismatch,
} from "./conformanceData";
import { explainMismatch, MISMATCH_CATEGORIES } from "./mismatchCategories";
import { normalizeHtml } from "./normalizeHtml";
import { renderActual } from "./renderVariants";

const PASS = "exact match";
const LINK_TITLE = "link title not shown";
const references = loadReferenceMismatches();

interface Suite {
  name: string;
  examples: ConformanceExample[];
  reference: ReferenceMismatch[];
}

const suites: Suite[] = [
  {
    name: "CommonMark 0.31.2",
    examples: loadCommonMark(),
    reference: references.commonmark.mismatches,
  },
  { name: "GFM 0.29", examples: loadGfm(), reference: references.gfm.mismatches },
];

const figures = new Map<string, Map<string, number>>();

function record(suite: string, outcome: string) {
  const counts = figures.get(suite) ?? new Map<string, number>();
  counts.set(outcome, (counts.get(outcome) ?? 0) + 1);
  figures.set(suite, counts);
}

function referenceFor(suite: Suite, example: ConformanceExample) {
  return suite.reference.find(
    (entry) => entry.example === example.example && (entry.source ?? undefined) === example.source,
  );
}

function label(example: ConformanceExample) {
  const source = example.source ? `${example.source} ` : "";
  return `${source}#${example.example} (${example.section})`;
}

// The measured reference results say which examples differ and why; links
// through the reader's own link component additionally never carry a title.
function allowedOutcomes(reference: ReferenceMismatch | undefined): string[] {
  if (!reference) return [PASS, LINK_TITLE];
  const category = MISMATCH_CATEGORIES.find((c) => c.referenceClass?.test(reference.class));
  if (!category) throw new Error(`No category for the reference class "${reference.class}"`);
  return [category.id];
}

for (const suite of suites) {
  describe(suite.name, () => {
    test("has examples", () => {
      expect(suite.examples.length).toBeGreaterThan(600);
    });

    test.each(suite.examples.map((example) => [label(example), example] as const))(
      "%s",
      (_, example) => {
        const actualHtml = renderActual(example.markdown);
        if (example.html.startsWith("<IGNORE>")) {
          // Only has to render without failing.
          record(suite.name, "render only");
          return;
        }
        const actual = normalizeHtml(actualHtml);
        const expected = normalizeHtml(example.html);
        const outcome = actual === expected ? PASS : explainMismatch(example, actual, expected)?.id;
        if (outcome === undefined) {
          expect.fail(
            `Unexplained difference for ${label(example)}\n` +
              `markdown: ${JSON.stringify(example.markdown)}\n` +
              `actual:   ${actual}\nexpected: ${expected}`,
          );
        }
        record(suite.name, outcome);
        expect(allowedOutcomes(referenceFor(suite, example))).toContain(outcome);
      },
    );
  });
}

afterAll(() => {
  for (const [suite, counts] of figures) {
    const lines = [...counts].map(([outcome, count]) => `  ${outcome}: ${count}`);
    console.log(`${suite}\n${lines.join("\n")}`);
  }
});
