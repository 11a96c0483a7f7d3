import { afterEach, describe, expect, it } from "vitest";
import { cutsInStretch, findCutPoints } from "./blockCuts";
import { findCutsWithHelpers } from "./helperCuts";
import type { CutsReply, CutsRequest } from "./renderProtocol";

const text = Array.from({ length: 12 }, (_, n) => `# part ${n}\n\ntext ${n}\n\n`).join("");

type Answer = "cuts" | "null" | "silent";
const channels: MessageChannel[] = [];

// Helper ends of the ports, answering as told: with the stretch's cuts, with
// none, or not at all.
function helperPorts(answers: Answer[]) {
  const asked: CutsRequest[] = [];
  const ports = answers.map((answer) => {
    const channel = new MessageChannel();
    channels.push(channel);
    channel.port2.onmessage = ({ data }: MessageEvent<CutsRequest>) => {
      asked.push(data);
      const cuts = answer === "cuts" ? cutsInStretch(data.stretch, data.last) : null;
      if (answer !== "silent")
        channel.port2.postMessage({ kind: "cuts", cuts } satisfies CutsReply);
    };
    return channel.port1;
  });
  return { ports, asked };
}

afterEach(() => {
  for (const channel of channels.splice(0)) {
    channel.port1.close();
    channel.port2.close();
  }
});

describe("findCutsWithHelpers", () => {
  it.each<[string, Answer[]]>([
    ["no helper", []],
    ["helpers that answer", ["cuts", "cuts", "cuts"]],
    ["a helper that could not find them", ["cuts", "null"]],
  ])("finds the whole text's cuts: %s", async (_name, answers) => {
    const { ports, asked } = helperPorts(answers);
    expect(await findCutsWithHelpers(text, ports).cuts).toEqual(findCutPoints(text));
    expect(asked).toHaveLength(answers.length);
  });

  it("reads a lost helper's stretch itself", async () => {
    const { ports } = helperPorts(["cuts", "silent"]);
    const finding = findCutsWithHelpers(text, ports);
    finding.lost(1);
    expect(await finding.cuts).toEqual(findCutPoints(text));
  });
});
