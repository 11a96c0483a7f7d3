import { afterEach, describe, expect, it } from "vitest";
import { findCutPoints, PiecePlan, type PieceSizes } from "../plan";
import { readStretch, StretchReaders, stretchesToRead } from "./helperCuts";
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
      const cuts = answer === "cuts" ? readStretch(data) : null;
      if (answer !== "silent")
        channel.port2.postMessage({ kind: "cuts", cuts } satisfies CutsReply);
    };
    channel.port1.onmessage = ({ data }: MessageEvent<CutsReply>) =>
      readers().answer(slot, data.cuts);
    return channel.port1;
  });
  return { ports, asked };
}

// The plan one reader makes alone, its pieces ending at the same starts.
function planAlone(text: string, ends: number[]) {
  const plan = new PiecePlan(text, sizes, ends);
  plan.hasPiece(Infinity);
  return plan.entries;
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
    expect(plan.entries).toEqual(planAlone(text, ends));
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
    expect(plan.entries).toEqual(planAlone(headings, ends));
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
