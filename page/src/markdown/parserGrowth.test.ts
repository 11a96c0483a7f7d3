import { parse, postprocess, preprocess } from "micromark";
import { gfm } from "micromark-extension-gfm";
import { SpliceBuffer } from "micromark-util-subtokenize";
import { describe, expect, it } from "vitest";

// Whether the parser's work grows with the text, for documents that are one
// big block. Work is counted, not timed. It counts every element a
// tokenizer's event list hands out or takes in (a splice on the list moves
// each element after its start through the list), and, anywhere while the
// text is tokenized, every element Array#splice shifts, every element
// Array#includes looks at (the lists of defined labels) and every event read
// out of a splice buffer (which some resolvers keep instead of the list).
// Doubling the text should about double the work; a cost that grows with the
// square of the block shows as four times.

type Parser = ReturnType<typeof parse>;
const tokenizerKinds = ["document", "flow", "content", "string", "text"] as const;

function isIndex(key: string | symbol): boolean {
  return typeof key === "string" && key !== "" && String(Number(key)) === key;
}

function tokenizingWork(text: string): number {
  let work = 0;
  const counted = <T extends object>(list: T): T =>
    new Proxy(list, {
      get(target, key, receiver) {
        if (isIndex(key)) work += 1;
        return Reflect.get(target, key, receiver) as unknown;
      },
      set(target, key, value, receiver) {
        if (isIndex(key)) work += 1;
        return Reflect.set(target, key, value, receiver);
      },
    });

  const parser: Parser = parse({ extensions: [gfm()] });
  for (const kind of tokenizerKinds) {
    const create = parser[kind];
    parser[kind] = (from) => {
      const tokenizer = create(from);
      tokenizer.events = counted(tokenizer.events);
      return tokenizer;
    };
  }

  const { includes, indexOf, splice } = Array.prototype;
  Array.prototype.splice = function (this: unknown[], ...parameters: unknown[]) {
    const start = Number(parameters[0] ?? 0);
    const from = start < 0 ? Math.max(this.length + start, 0) : Math.min(start, this.length);
    work += this.length - from + Math.max(parameters.length - 2, 0);
    return splice.apply(this, parameters as Parameters<typeof splice>);
  } as typeof splice;
  Array.prototype.includes = function (this: unknown[], value: unknown) {
    const at = indexOf.call(this, value);
    work += at === -1 ? this.length : at + 1;
    return includes.call(this, value);
  };
  const { get } = SpliceBuffer.prototype;
  SpliceBuffer.prototype.get = function (this: SpliceBuffer<unknown>, index: number) {
    work += 1;
    return get.call(this, index);
  };
  try {
    postprocess(parser.document().write(preprocess()(text, undefined, true)));
  } finally {
    Array.prototype.splice = splice;
    Array.prototype.includes = includes;
    SpliceBuffer.prototype.get = get;
  }
  return work;
}

const words = "alpha beta_gamma delta! epsilon [zeta eta& theta iota".split(" ");
const wordsLine = (index: number) =>
  Array.from({ length: 10 }, (_, at) => words[(index + at) % words.length]).join(" ");
const lines = (count: number, line: (index: number) => string) =>
  Array.from({ length: count }, (_, index) => line(index)).join("\n") + "\n";

// Each shape at `count` units; a unit is a line or a few.
const shapes: [name: string, shape: (count: number) => string][] = [
  ["one paragraph of many lines", (count) => lines(count, wordsLine)],
  [
    "one paragraph of many emphasised words",
    (count) => lines(count, (index) => `*${index}* **${wordsLine(index)}** a`),
  ],
  [
    "one paragraph of crossed and unmatched emphasis",
    (count) =>
      lines(count, (index) =>
        index % 2
          ? `*a **b* c** _d_ ${wordsLine(index)} *e _f* g_`
          : `__${wordsLine(index)}__ ~~${wordsLine(index)}~~ **`,
      ),
  ],
  [
    "one paragraph of many struck-through words",
    (count) => lines(count, (index) => `~~${index}~~ ~${wordsLine(index)}~ a`),
  ],
  ["one block quote of many lines", (count) => lines(count, (index) => `> ${wordsLine(index)}`)],
  [
    "one block quote continued by lazy lines",
    (count) => `> ${wordsLine(0)}\n` + lines(count, wordsLine),
  ],
  [
    "nested block quotes continued at shallower depths",
    (count) => lines(count, (index) => `${"> ".repeat(1 + (index % 3))}${wordsLine(index)}`),
  ],
  [
    "many block quotes one after another",
    (count) => lines(count, (index) => `> ${index}\n\n${index}\n`),
  ],
  ["one list of many items", (count) => lines(count, (index) => `- ${wordsLine(index)}`)],
  [
    "many footnotes called before they are defined",
    (count) =>
      lines(count, (index) => `${index} [^${index}] [^${index >> 1}]`) +
      "\n" +
      lines(count, (index) => `[^${index}]: ${index}`),
  ],
  [
    "many references used before they are defined",
    (count) =>
      lines(count, (index) => `${index} [${index}] [a][${index >> 1}]`) +
      "\n" +
      lines(count, (index) => `[${index}]: /${index}`),
  ],
];

describe("the parser's work on one big block", () => {
  it.each(shapes)(
    "%s grows with the text",
    (_name, shape) => {
      const count = 400;
      const small = tokenizingWork(shape(count));
      const large = tokenizingWork(shape(count * 2));
      expect(large / small).toBeLessThanOrEqual(2.2);
      // Counting every access makes the parser many times slower.
    },
    60_000,
  );
});
