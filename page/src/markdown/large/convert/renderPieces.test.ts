import { afterEach, describe, expect, it, vi } from "vitest";
import { parsePiece, readBlockPass } from "../parse";
import { renderPieces } from "./renderPieces";

vi.mock("../parse", async (original) => {
  const actual = await original<typeof import("../parse")>();
  return {
    ...actual,
    readBlockPass: vi.fn(actual.readBlockPass),
    parsePiece: vi.fn(actual.parsePiece),
  };
});

const readLengths = () => vi.mocked(readBlockPass).mock.calls.map(([text]) => text.length);

afterEach(() => {
  vi.mocked(readBlockPass).mockClear();
  vi.mocked(parsePiece).mockClear();
});

// Sections whose references point at definitions and footnotes further on,
// some of them at the very end.
function sections(count: number): string {
  const parts = Array.from(
    { length: count },
    (_, n) =>
      `## Part ${n}\n\nSee [part ${n + 1}][p${n + 1}] and the note[^n${n % 50}].\n\n` +
      `- one\n- two with \`code\`\n\n[p${n}]: /parts/${n}\n\n`,
  );
  const notes = Array.from({ length: 50 }, (_, n) => `[^n${n}]: Note ${n}.\n`).join("\n");
  return `${parts.join("")}${notes}\n[p${count}]: /end\n`;
}

describe("renderPieces alone", () => {
  it("parses each piece from the block pass that found its cuts, reading the text once", () => {
    const text = sections(1_500);
    expect(text.length).toBeGreaterThan(100_000);
    const parts = [...renderPieces(text)];
    expect(parts.filter(({ kind }) => kind === "piece").length).toBeGreaterThan(4);
    expect(vi.mocked(parsePiece)).not.toHaveBeenCalled();
    const read = readLengths().reduce((sum, length) => sum + length, 0);
    // Each read ends at a line end and the next starts at its last cut,
    // which may be a line or two before.
    expect(read).toBeGreaterThanOrEqual(text.length);
    expect(read).toBeLessThan(text.length * 1.05);
  }, 30_000);

  it("parses pieces read far ahead of the rest from their text, as the plan keeps only the reads nearest", () => {
    // The first piece uses a label defined at the end, so the plan reads the
    // whole text before it is shown.
    const text = `[last][p3000]\n\n${sections(3_000)}`;
    const parts = [...renderPieces(text)];
    const pieces = parts.filter(({ kind }) => kind === "piece").length;
    const fromText = vi.mocked(parsePiece).mock.calls.length;
    expect(fromText).toBeGreaterThan(0);
    expect(fromText).toBeLessThan(pieces);
  }, 30_000);
});
