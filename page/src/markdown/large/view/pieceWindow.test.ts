// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import type { NearnessChange } from "./nearScreen";
import { documentNodes } from "../../testSupport/documentNodes";
import { createPieceWindow } from "./pieceWindow";

// A page whose nearness the test decides, and whose frames it runs.
function windowForTest(fillBudget = Infinity, runLength?: number) {
  const blocks = document.createElement("div");
  const frames: (() => void)[] = [];
  let report: (changes: NearnessChange[]) => void = () => undefined;
  let watching = true;
  const pieces = createPieceWindow(blocks, {
    fillBudget,
    runLength,
    nextFrame: (callback) => {
      frames.push(callback);
      return () => frames.splice(frames.indexOf(callback), 1);
    },
    watch: (changed) => {
      report = changed;
      return {
        observe: () => undefined,
        check: (elements) => changed(elements.map((element) => ({ element, near: true }))),
        band: () => undefined,
        disconnect: () => (watching = false),
      };
    },
  });
  const holders = () => [...blocks.querySelectorAll(".document-piece")] as HTMLElement[];
  const runs = () => [...blocks.querySelectorAll(".document-piece-run")] as HTMLElement[];
  return {
    blocks,
    pieces,
    holders,
    runs,
    frames,
    watching: () => watching,
    setNear(indexes: number[], near: boolean) {
      report(indexes.map((index) => ({ element: holders()[index], near })));
    },
    setRunNear(index: number, near: boolean) {
      report([{ element: runs()[index], near }]);
    },
    runFrames() {
      let count = 0;
      for (let frame = frames.shift(); frame; frame = frames.shift()) {
        frame();
        count += 1;
      }
      return count;
    },
  };
}

describe("the window over a large document's pieces", () => {
  it("fills only the pieces near the screen, a frame's worth at a time", () => {
    const view = windowForTest(20);
    view.pieces.addPiece("<p>satu</p>", 1);
    view.pieces.addPiece("<p>dua</p>", 2);
    view.pieces.addPiece("<p>tiga</p>", 3);
    expect(view.holders().map((holder) => holder.style.getPropertyValue("--piece-lines"))).toEqual([
      "1",
      "2",
      "3",
    ]);
    view.setNear([0, 1], true);
    expect(view.runFrames()).toBe(2);
    expect(view.holders().map((holder) => holder.innerHTML)).toEqual([
      "<p>satu</p>",
      "<p>dua</p>",
      "",
    ]);
    expect(view.blocks.textContent).toBe("satu\ndua\n");
  });

  it("empties a piece that moves away, keeping its height, and fills it again alike", () => {
    const view = windowForTest();
    view.pieces.addPiece('<h2 id="a">Judul</h2><p>isi <a href="https://x.id">tautan</a></p>', 4);
    view.setNear([0], true);
    view.runFrames();
    const [holder] = view.holders();
    const first = holder.cloneNode(true);
    holder.getBoundingClientRect = () => new DOMRect(0, 0, 300, 187.5);

    view.setNear([0], false);
    expect(holder.childNodes).toHaveLength(0);
    expect(holder.style.getPropertyValue("--piece-height")).toBe("187.5px");

    view.setNear([0], true);
    view.runFrames();
    expect(holder.innerHTML).toBe((first as Element).innerHTML);
  });

  it("adds a piece longer than a frame's worth over several frames, holding its room meanwhile", () => {
    const html = '<p>satu</p>\n<p>dua <a href="https://x.id">tautan</a></p>\n<p>tiga</p>';
    const view = windowForTest(24);
    view.pieces.addPiece(html, 3, 1);
    view.pieces.addPiece(html, 3, 4);
    const [first, second] = view.holders();
    view.setNear([0, 1], true);
    view.frames.shift()!();
    expect(first.innerHTML).toBe("<p>satu</p>\n");
    expect(first.classList.contains("filling")).toBe(true);
    const [placed] = view.pieces.placedPieces();
    expect(placed.shown).toBe(false);

    view.runFrames();
    expect(placed.shown).toBe(true);
    expect(first.innerHTML).toBe(html);
    expect(first.classList.contains("filling")).toBe(false);
    expect(second.innerHTML).toBe(html);

    // Moved away while only partly in, it is emptied without a height of its own.
    second.getBoundingClientRect = () => new DOMRect(0, 0, 300, 187.5);
    view.setNear([1], false);
    view.setNear([1], true);
    view.frames.shift()!();
    second.getBoundingClientRect = () => new DOMRect(0, 0, 300, 20);
    view.setNear([1], false);
    expect(second.childNodes).toHaveLength(0);
    expect(second.classList.contains("filling")).toBe(false);
    expect(second.style.getPropertyValue("--piece-height")).toBe("187.5px");

    // Asked for at once, the rest comes in at once.
    view.setNear([1], true);
    view.frames.shift()!();
    view.pieces.fillNow(second);
    expect(second.innerHTML).toBe(html);
    view.runFrames();
    expect(second.innerHTML).toBe(html);
  });

  it("folds a run that moves away at its height, and unfolds it as it comes near", () => {
    const view = windowForTest(Infinity, 2);
    for (const word of ["satu", "dua", "tiga"]) view.pieces.addPiece(`<p>${word}</p>`, 1);
    expect(view.runs().map((run) => run.querySelectorAll(".document-piece").length)).toEqual([
      2, 1,
    ]);
    view.setNear([0, 1, 2], true);
    view.runFrames();
    // The line ends between pieces stay where the whole text has them, also between runs.
    expect(view.blocks.textContent).toBe("satu\ndua\ntiga");
    const [first] = view.runs();
    first.getBoundingClientRect = () => new DOMRect(0, 0, 300, 96);

    view.setRunNear(0, false);
    expect(first.classList.contains("folded")).toBe(true);
    expect(first.style.getPropertyValue("--run-height")).toBe("96px");
    expect(view.holders().map((holder) => holder.childNodes.length)).toEqual([0, 0, 1]);
    // Out of rendering, its holders are never near, whatever was still to be told of them.
    view.setNear([0], true);
    expect(view.runFrames()).toBe(0);

    view.setRunNear(0, true);
    expect(first.classList.contains("folded")).toBe(false);
    expect(first.style.getPropertyValue("--run-height")).toBe("");
    view.setNear([1], true);
    view.runFrames();
    expect(view.holders()[1].innerHTML).toBe("<p>dua</p>");
  });

  it("folds a run only once it holds all its pieces, and unfolds one to fill a piece in it at once", () => {
    const view = windowForTest(Infinity, 2);
    view.pieces.addPiece("<p>satu</p>", 1);
    view.setRunNear(0, false);
    const [run] = view.runs();
    expect(run.classList.contains("folded")).toBe(false);
    view.pieces.addPiece("<p>dua</p>", 1);
    expect(run.classList.contains("folded")).toBe(true);

    const second = view.holders()[1];
    view.pieces.fillNow(second);
    expect(run.classList.contains("folded")).toBe(false);
    expect(second.innerHTML).toBe("<p>dua</p>");
  });

  it("drops a fill that was still waiting when its piece moved away", () => {
    const view = windowForTest();
    view.pieces.addPiece("<p>satu</p>", 1);
    view.setNear([0], true);
    view.setNear([0], false);
    view.runFrames();
    expect(view.holders()[0].childNodes).toHaveLength(0);
  });

  it("adds notes to the footnote section while it is shown, and keeps the section when it moves away", () => {
    const view = windowForTest(30);
    view.pieces.addPiece("<p>teks[1]</p>", 1);
    view.pieces.addFootnotes('<section class="footnotes"><h2>Catatan</h2><ol></ol></section>', 1);
    view.pieces.addNotes({ html: "<li>pertama</li>", notes: 1 });
    view.pieces.addNotes({ html: "<li>kedua</li><li>ketiga</li>", notes: 2 });
    const notes = () => [...view.blocks.querySelectorAll("ol > li")].map((li) => li.textContent);
    expect(notes()).toEqual([]);

    view.setNear([1], true);
    expect(view.runFrames()).toBe(2); // the section and its first group, then the next group
    expect(notes()).toEqual(["pertama", "kedua", "ketiga"]);
    const section = view.blocks.querySelector("section");

    view.setNear([1], false);
    view.pieces.addNotes({ html: "<li>keempat</li>", notes: 1 });
    view.runFrames();
    expect(notes()).toEqual([]);
    view.setNear([1], true);
    view.runFrames();
    expect(notes()).toEqual(["pertama", "kedua", "ketiga", "keempat"]);
    expect(view.blocks.querySelector("section")).toBe(section);
    expect(documentNodes(view.blocks).map((node) => node.nodeName)).toEqual(["#text", "SECTION"]);
  });

  it("shows what is near before returning when asked, and lets go of everything when disposed", () => {
    const view = windowForTest(12);
    view.pieces.addPiece("<p>satu</p>", 1);
    view.pieces.addPiece("<p>dua</p>", 1);
    view.pieces.showNearNow();
    // A frame's worth, the rest a frame later: before the page is laid out,
    // every piece may look near.
    expect(view.holders().map((holder) => holder.innerHTML)).toEqual(["<p>satu</p>", ""]);
    expect(view.runFrames()).toBe(1);
    expect(view.holders()[1].innerHTML).toBe("<p>dua</p>");

    view.pieces.addPiece("<p>empat</p>", 1);
    view.setNear([2], true);
    view.pieces.dispose();
    expect(view.runFrames()).toBe(0);
    expect(view.blocks.childNodes).toHaveLength(0);
    expect(view.watching()).toBe(false);
  });
});
