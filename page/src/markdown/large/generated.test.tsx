// @vitest-environment jsdom
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { everyCut, expectSameAsWhole, paths } from "../testSupport/sameAsWhole";
import { cutsAStretchAtATime, cutsSideBySide, wholePassCuts } from "../testSupport/stretchCuts";
import { defaultPieceSizes, textToPlan } from "./plan";

// Documents made of the constructs that decide where a piece may end and how
// a piece's references resolve, put next to each other in every order: fences
// and HTML blocks of every kind, open and closed; containers left open;
// definitions and footnotes before and after their use, with labels that hold
// escapes, fold in case, hold Unicode white space or NUL; byte-order marks;
// CR and CR LF line ends. A divergence is shrunk to a smallest document.
//
// A short run belongs to the usual test command. A long one:
//   QUILLVIEW_GENERATED_DOCUMENTS=50000 npx vitest run src/markdown/large/generated.test.tsx
// (QUILLVIEW_GENERATED_SEED repeats a run.)

const documents = Number(process.env.QUILLVIEW_GENERATED_DOCUMENTS ?? 60);
const seed = process.env.QUILLVIEW_GENERATED_SEED;

const lines = [
  // Fences.
  "```",
  "~~~",
  "````",
  "  ```",
  "   ```js",
  "``` a`b",
  "code",
  // HTML blocks of each kind, their ends, and ends on the opening line.
  "<div>",
  "</div>",
  "<x-y z>",
  "<pre>",
  "</pre>",
  "<script>a",
  "</script>",
  "<!--",
  "-->",
  "<!-->",
  "<!-- c -->",
  "<?",
  "?>",
  "<?>",
  "<!X",
  "<![CDATA[",
  "]]>",
  // Containers and what may continue them.
  "- a",
  "- ",
  "-",
  "* b",
  "1. c",
  "2) d",
  "> e",
  "> - ",
  "> ```",
  "- ```",
  "  f",
  "   g",
  "    indented",
  "\tindented",
  "[^n]: note",
  "[^m]:",
  // Definitions, and references to them.
  "[a]: /a",
  "[A]: /second 'T'",
  "[b]: /b",
  '"title"',
  "[a\\]]: /escaped",
  "[foo\\\\ ]: /backslash",
  "[ß]: /sharp-s",
  "[SS]: /ss",
  "[x\u00A0y]: /nbsp",
  "[^x\u00A0y]: nbsp note",
  "[^x\u2003y]: em space note",
  "[a\u0000b]: /nul",
  "[ ^c]: /caret",
  "[a] [A][] [b][a]",
  "[ss] [ß] [SS]",
  "[a\\]] [foo\\\\ ]",
  "x[^n] y[^m]",
  "[^x\u00A0y] [^x\u2003y]",
  "[a\u0000b] [ ^c] [^c]",
  // Blocks that depend on the line before or after.
  "text",
  "===",
  "---",
  "| h | i |",
  "| - | - |",
  "# heading",
  "&#13; x",
  "\uFEFF# h",
  "\uFEFF",
  "",
];
const lineEnds = ["\n", "\n", "\n\n", "\n\n\n", "\r\n", "\r\n\r\n", "\r", " \n\n"];
const prefixes = ["", "", "", "  ", "    ", "> ", "- ", "1. "];

const generatedDocument = fc
  .array(
    fc.tuple(fc.constantFrom(...prefixes), fc.constantFrom(...lines), fc.constantFrom(...lineEnds)),
    {
      minLength: 1,
      maxLength: 24,
    },
  )
  .map((parts) => parts.map((part) => part.join("")).join(""));

// Ordinary text just short of the first piece's size in front, so that
// production piece sizes cut inside the generated part.
const sentence = "Ordinary text of a paragraph, long enough to fill the first piece. ";
const paragraph = sentence.repeat(6).trim();
const filler = `${Array.from({ length: Math.floor(defaultPieceSizes.firstPieceSize / (paragraph.length + 2)) }, () => paragraph).join("\n\n")}\n\n`;

describe("generated documents show what the whole-text renderer shows", () => {
  it(
    `${documents} documents, cut wherever allowed and at production piece sizes, with no, one and three helpers`,
    () => {
      fc.assert(
        fc.property(generatedDocument, (text) => {
          for (const helpers of paths) {
            expectSameAsWhole(text, everyCut, helpers);
            expectSameAsWhole(filler + text, defaultPieceSizes, helpers);
          }
        }),
        { numRuns: documents, seed: seed === undefined ? undefined : Number(seed) },
      );
    },
    Math.max(120_000, documents * 200),
  );

  // Several documents one after another, so that stretches start at
  // headings inside fences, HTML blocks and containers as well as at cuts.
  it(
    `${documents * 5} documents read in stretches, one after another and side by side`,
    () => {
      fc.assert(
        fc.property(
          fc.array(generatedDocument, { minLength: 1, maxLength: 6 }),
          fc.integer({ min: 1, max: 200 }),
          fc.integer({ min: 2, max: 6 }),
          fc.integer({ min: 1, max: 80 }),
          (parts, length, count, overlap) => {
            const text = textToPlan(parts.join("\n\n# heading\n\n"));
            const expected = wholePassCuts(text);
            expect(cutsAStretchAtATime(text, length)).toEqual(expected);
            expect(cutsSideBySide(text, count, overlap)).toEqual(expected);
          },
        ),
        { numRuns: documents * 5, seed: seed === undefined ? undefined : Number(seed) },
      );
    },
    Math.max(60_000, documents * 100),
  );
});
