import { afterEach, describe, expect, it } from "vitest";
import { finishApart } from "../convert";
import { parsePiece } from "../parse";
import { findCutPoints, PiecePlan, type PieceSizes } from "../plan";
import { helpWithStretch, StretchReaders, stretchesToRead } from "./helperCuts";
import type { CutsReply, CutsRequest } from "./renderProtocol";

const sizes: PieceSizes = { firstPieceSize: 8, largestPieceSize: 16 };
const headings = Array.from({ length: 12 }, (_, n) => `# part ${n}\n\ntext ${n}\n\n`).join("");
// Headings inside fenced code look like likely starts, and are none.
const fenced = Array.from(
  { length: 12 },
  (_, n) => `# part ${n}\n\n\`\`\`\n\n# inside ${n}\n\n\`\`\`\n\n`,
).join("");

type Answer = "cuts" | "null" | "silent";
const channels: MessageChannel[] = [];

// Helper ends of the ports, answering as told: with the stretch's cuts, with
// none, or not at all; the render worker's ends hand the answers over.
function helperPorts(answers: Answer[], readers: () => StretchReaders) {
  const asked: CutsRequest[] = [];
  const ports = answers.map((answer, slot) => {
    const channel = new MessageChannel();
    channels.push(channel);
    channel.port2.onmessage = ({ data }: MessageEvent<CutsRequest>) => {
      asked.push(data);
      if (answer === "null") {
        channel.port2.postMessage({ kind: "cuts", cuts: null, done: true } satisfies CutsReply);
      } else if (answer === "cuts") {
        // A short read at a time: the cuts come in several parts.
        for (const reply of helpWithStretch(data, sizes, 20)) channel.port2.postMessage(reply);
      }
    };
    channel.port1.onmessage = ({ data }: MessageEvent<CutsReply>) =>
      readers().answer(slot, data.cuts, data.done);
    return channel.port1;
  });
  return { ports, asked };
}

// The piece starts of the plan one reader makes alone, its pieces ending at
// the same starts.
function startsAlone(text: string, ends: number[]) {
  const plan = new PiecePlan(text, sizes, ends);
  plan.hasPiece(Infinity);
  return plan.entries.map(({ start }) => start);
}

// Beside helpers the plan also ends a piece where each part of a helper's cuts
// ends; otherwise it cuts as one reader alone does, and its pieces are the text.
function expectAsAlone(plan: PiecePlan, text: string, ends: number[]) {
  const starts = plan.entries.map(({ start }) => start);
  const cuts = new Set([0, ...findCutPoints(text)]);
  expect(starts.every((start) => cuts.has(start))).toBe(true);
  expect(startsAlone(text, ends).every((start) => starts.includes(start))).toBe(true);
  expect(plan.entries.map(({ piece }) => piece.text).join("")).toBe(text);
}

async function planBeside(text: string, answers: Answer[], lose?: number) {
  const late: { readers?: StretchReaders } = {};
  const { ports, asked } = helperPorts(answers, () => late.readers!);
  const readers = (late.readers = new StretchReaders(ports, stretchesToRead(text, ports.length)));
  const plan = new PiecePlan(text, sizes, readers.ends);
  readers.attach(plan);
  readers.ask();
  if (lose !== undefined) readers.lost(lose);
  await readers.planUntil(() => false);
  const helped = new Set(plan.entries.map((_, index) => plan.parser(index)));
  return { plan, asked, helped, ends: readers.ends };
}

afterEach(() => {
  for (const channel of channels.splice(0)) {
    channel.port1.close();
    channel.port2.close();
  }
});

describe("StretchReaders", () => {
  it.each<[string, string, Answer[], (number | undefined)[]]>([
    ["no helper", headings, [], [undefined]],
    ["helpers that answer", headings, ["cuts", "cuts", "cuts"], [undefined, 0, 1, 2]],
    ["a helper that could not read its stretch", headings, ["cuts", "null"], [undefined, 0]],
    [
      "guessed starts of which some are no cuts",
      fenced,
      ["cuts", "cuts", "cuts"],
      [undefined, 0, 2],
    ],
  ])("plans what one reader alone plans: %s", async (_name, text, answers, parsers) => {
    const { plan, asked, helped, ends } = await planBeside(text, answers);
    expectAsAlone(plan, text, ends);
    expect(asked).toHaveLength(answers.length);
    expect(asked.map(({ from }) => from)).toEqual(ends);
    // Pieces after a start that is a cut go to the helper that read from there.
    const cuts = new Set(findCutPoints(text));
    expect(ends.map((end) => cuts.has(end))).toEqual(
      answers.map((_, slot) => parsers.includes(slot) || answers[slot] !== "cuts"),
    );
    expect([...helped].sort()).toEqual([...parsers].sort());
  });

  it("reads a lost helper's stretch itself", async () => {
    const { plan, helped, ends } = await planBeside(headings, ["cuts", "silent"], 1);
    expectAsAlone(plan, headings, ends);
    expect([...helped].sort()).toEqual([0, undefined]);
  });

  it("gives the render worker a shorter stretch than each of several helpers, an equal one beside one", () => {
    const long = headings.repeat(20);
    const [, ...beside] = stretchesToRead(long, 2).map(({ from }) => from);
    expect(beside[0]).toBeLessThan((beside[1] - beside[0]) * 0.75);
    const [, alone] = stretchesToRead(long, 1);
    expect(Math.abs(alone.from - long.length / 2)).toBeLessThan(long.length / 20);
  });
});

describe("helpWithStretch", () => {
  const work = { defined: { links: ["NEAR"], footnotes: [] }, marker: "qvmark" };
  // One paragraph longer than the shorter reads, which then read on past it,
  // and a reference defined elsewhere and one defined in the stretch.
  const paragraph = Array.from({ length: 12 }, (_, n) => `line ${n} of one paragraph`).join("\n");
  const stretch = `# start\n\na [y][far]\n\n${paragraph}\n\nb [x][near]\n\n- c\n- d\n\n[far]: /f\n\n# end\n`;

  it.each([12, 30, 64, Infinity])(
    "finishes each piece as parsing it alone does, reading %s characters at a time",
    (readLength) => {
      const messages = [
        ...helpWithStretch({ stretch, from: 40, last: true, ends: [40], work }, sizes, readLength),
      ];
      const pieces = messages.flatMap((message) => (message.kind === "parsed" ? [message] : []));
      const cuts = messages.flatMap((message) => (message.kind === "cuts" ? message.cuts! : []));
      expect(cuts).toEqual(findCutPoints(stretch));
      let at = 0;
      for (const { start, length, labels, html, blocks } of pieces) {
        expect(start - 40).toBe(at);
        const text = stretch.slice(at, at + length);
        const alone = finishApart(parsePiece({ text }, labels), labels, work.marker);
        expect({ html, blocks }).toEqual({ html: alone.html, blocks: alone.blocks });
        at += length;
      }
      expect(at).toBe(stretch.length);
      const near = pieces.find(({ start, length }) =>
        stretch.slice(start - 40, start - 40 + length).includes("[near]"),
      );
      expect(near?.labels.links).toEqual(["NEAR"]);
    },
  );
});
