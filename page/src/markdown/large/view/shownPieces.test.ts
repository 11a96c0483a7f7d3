// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { sourceBlocks } from "../../../navigation/sourceBlocks";
import { everyCut, paths, piecewiseParts, showPiecewise } from "../../testSupport/sameAsWhole";
import { countLines } from "../lines";
import { createPieceWindow } from "./pieceWindow";
import { registerShownPieces, shownPiecesIn } from "./shownPieces";

vi.mock("../../../navigation/sourceBlocks", async (importOriginal) => {
  const original = await importOriginal<typeof import("../../../navigation/sourceBlocks")>();
  return { ...original, sourceBlocks: vi.fn(original.sourceBlocks) };
});

// Every block a piece of its own, with CR LF line ends; the definition and
// the note that nothing refers to are pieces without elements, so they
// belong to the part before them. Nothing refers across parts, so each part
// parses alone as it parses in the whole text. Each case has texts of its
// own: the page keeps the blocks of the last texts it parsed.
const textFor = (tag: number) =>
  [
    `# Judul ${tag}`,
    "",
    `Kata *miring* dan \`kode\` ${tag}.`,
    "",
    `[a]: /alamat-${tag}`,
    "",
    `[^catatan]: Catatan ${tag} yang tidak dirujuk.`,
    "",
    "```",
    `baris kode ${tag}`,
    "```",
    "",
    `> kutipan ${tag}`,
    "> lanjutan",
    "",
    `- butir ${tag}`,
    "- butir **dua**",
    "",
  ].join("\r\n");

describe.each(paths)("the parts of a large document rendered with %i helpers", (helpers) => {
  it("tell their blocks as parsing each part would, without parsing any on the page", () => {
    const text = textFor(helpers);
    const { target, view } = showPiecewise(text, everyCut, helpers);
    registerShownPieces(target, view, text);
    const parts = shownPiecesIn(target)!.parts();
    expect(parts.length).toBeGreaterThan(3);
    const expected = parts.map((part) => sourceBlocks(part.text));
    expect(expected.flat().map((block) => block.kind)).toContain("footnoteDefinition");
    vi.mocked(sourceBlocks).mockClear();

    expect(parts.map((part) => part.blocks())).toEqual(expected);
    expect(sourceBlocks).not.toHaveBeenCalled();
  });
});

describe("a large document still coming in", () => {
  it("parses its last part, whose text runs on past the pieces in so far", () => {
    const text = textFor(7);
    const pieces = piecewiseParts(text, everyCut).filter((part) => part.kind === "piece");
    const target = document.createElement("div");
    const view = createPieceWindow(target);
    let line = 1;
    for (const piece of pieces.slice(0, 2)) {
      view.addPiece(piece.html, piece.sourceLines, line, [
        { line, lines: piece.sourceLines, blocks: piece.blocks },
      ]);
      line += piece.sourceLines;
    }
    expect(line).toBeLessThan(countLines(text) + 1);
    registerShownPieces(target, view, text);
    const parts = shownPiecesIn(target)!.parts();
    const last = parts[parts.length - 1];
    expect(last.blocks()).toEqual(sourceBlocks(last.text));
    expect(last.blocks().length).toBeGreaterThan(pieces[1].blocks!.length);
  });

  it("places the pieces that came in since it was last asked as a first look would", () => {
    const text = textFor(8);
    const pieces = piecewiseParts(text, everyCut).filter((part) => part.kind === "piece");
    const target = document.createElement("div");
    const view = createPieceWindow(target);
    registerShownPieces(target, view, text);
    const partsSoFar = () =>
      shownPiecesIn(target)!
        .parts()
        .map(({ offset, text }) => ({ offset, text }));
    const asked: ReturnType<typeof partsSoFar>[] = [];
    let line = 1;
    for (const piece of pieces) {
      view.addPiece(piece.html, piece.sourceLines, line, [
        { line, lines: piece.sourceLines, blocks: piece.blocks },
      ]);
      line += piece.sourceLines;
      asked.push(partsSoFar());
    }
    const last = asked[asked.length - 1];
    expect(last.map((part) => part.text).join("")).toBe(text);
    asked.forEach((parts, index) => {
      expect(parts.slice(0, -1)).toEqual(last.slice(0, index));
    });
  });
});
