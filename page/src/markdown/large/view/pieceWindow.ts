// A large document keeps in the page only the pieces near the screen. Every
// element in the page makes each later change to it cost the web view more,
// and a multi-megabyte document's elements take gigabytes; so each piece sits
// in a holder of its own that keeps the piece's HTML and is filled when it
// nears the screen, and emptied, keeping its height, when it moves away.
// Holders are layout only: filled, they hold the document's elements as the
// whole-text renderer gives them.
//
// Even empty, a holder costs the web view its style and layout whenever the
// view is styled again (a kept tab shown, a theme), and a long document has
// hundreds of them. So holders come in runs, and a run far from the screen is
// folded: kept at its height, with its holders left out of rendering, so that
// the view is styled and laid out as if it were one element.

import { nearScreenWatcher, type WatchNearScreen } from "./nearScreen";
import { NoteWindow } from "./noteWindow";
import { insertPieceHtml, pieceHtmlNodes } from "./insertHtml";
import type { NoteGroup } from "../convert";
import type { SourceBlock } from "../../../navigation/sourceBlocks";

const PIECE_CLASS = "document-piece";
const RUN_CLASS = "document-piece-run";
const FOLDED_CLASS = "folded";
const FILLING_CLASS = "filling";

interface PieceWindowOptions {
  /**
   * HTML characters to add to the page per frame (at least one part is
   * added). A piece longer than this is added a few of its top-level nodes
   * at a time.
   */
  fillBudget: number;
  /** Calls back before the next frame; gives a function that cancels the call. */
  nextFrame(callback: () => void): () => void;
  watch: WatchNearScreen;
  /** Where a picture written with a relative address is fetched from. */
  imageAddress?: (src: string) => string;
  /** Pieces in a run, which is folded as one while it is far from the screen. */
  runLength?: number;
}

/** A piece's top-level blocks as the renderer found them, and the text's line (from 1) where it starts. */
export interface RenderedBlocks {
  line: number;
  /** Lines of text the piece holds. */
  lines: number;
  /** At offsets into the piece's text with line feeds only; none when the renderer gave none. */
  blocks?: SourceBlock[];
}

interface Holder {
  element: HTMLElement;
  /** The text's line (from 1) where the piece starts; none for the footnotes. */
  line?: number;
  /** The blocks of the piece and of those without elements after it. */
  rendered?: RenderedBlocks[];
  /** What fills the holder: the piece's HTML, or the footnote section's nodes. */
  content: string | ChildNode[];
  shown: boolean;
  /** While a long piece is added over several frames: its nodes, and how many are in. */
  filling?: { nodes: ChildNode[]; added: number };
  near: boolean;
  /** None for the footnote section, which stands apart. */
  run?: Run;
}

interface Run {
  element: HTMLElement;
  holders: Holder[];
  near: boolean;
  folded: boolean;
}

// The footnote section shows only the notes near the screen, which its list
// keeps track of as the document scrolls.
interface FootnoteSection {
  holder: Holder;
  notes: NoteWindow;
}

/** A piece as placed in the document, to find places in it. */
export interface PlacedPiece {
  element: HTMLElement;
  /** The text's line (from 1) where the piece starts. */
  line: number;
  html: string;
  /**
   * Its blocks and those of the pieces without elements that follow it, up
   * to the next piece placed.
   */
  blocks?: RenderedBlocks[];
  /** Whether all of it is in the page now. */
  readonly shown: boolean;
}

export interface PieceWindow {
  /** A piece after the ones added so far, expected to take about `lines` lines from `line`. */
  addPiece(html: string, lines: number, line?: number, blocks?: RenderedBlocks[]): void;
  /** The footnote section, with its list still empty; it comes last. */
  addFootnotes(html: string, lines: number): void;
  /** Notes for the end of the footnote section's list. */
  addNotes(group: NoteGroup): void;
  /**
   * Fills a frame's worth of the pieces near the screen before this returns,
   * not a frame later. Not all of them: before the page is laid out, every
   * piece may look near.
   */
  showNearNow(): void;
  /** The pieces in order, the footnote section left out. */
  placedPieces(): PlacedPiece[];
  /** Fills a piece's holder now, wherever it is, so that a place in it can be measured. */
  fillNow(element: HTMLElement): void;
  /** The footnote with this id, put into the page now wherever it is. */
  noteById(id: string): Element | undefined;
  /** Stops watching and empties the document. */
  dispose(): void;
}

export function createPieceWindow(
  blocks: HTMLElement,
  options: PieceWindowOptions = defaultPieceWindowOptions(blocks),
): PieceWindow {
  const holders = new Map<Element, Holder>();
  const runs = new Map<Element, Run>();
  const runLength = options.runLength ?? RUN_LENGTH;
  // Near holders still empty, in the order they came near.
  const wanted = new Set<Holder>();
  let footnotes: FootnoteSection | undefined;
  let cancelFrame: (() => void) | undefined;
  let lastRun: Run | undefined;

  const show = (holder: Holder) => {
    if (holder.run?.folded) unfold(holder.run);
    if (holder.filling) {
      holder.element.append(...holder.filling.nodes.slice(holder.filling.added));
    } else if (typeof holder.content === "string") {
      insertPieceHtml(holder.element, "beforeend", holder.content, options.imageAddress);
    } else {
      holder.element.append(...holder.content);
    }
    finishFill(holder);
  };

  const stopFilling = (holder: Holder) => {
    if (!holder.filling) return;
    holder.filling = undefined;
    holder.element.classList.remove(FILLING_CLASS);
  };

  const finishFill = (holder: Holder) => {
    stopFilling(holder);
    holder.shown = true;
    wanted.delete(holder);
  };

  // The web view lays out what a frame adds before it paints again, so one
  // long piece added at once would hold the frame; it goes in over several,
  // its holder kept at least at the height it will take meanwhile. Answers
  // whether all of it is in.
  const fillInParts = (holder: Holder, html: string, afford: (length: number) => boolean) => {
    if (!holder.filling) {
      holder.filling = { nodes: pieceHtmlNodes(html, options.imageAddress), added: 0 };
      holder.element.classList.add(FILLING_CLASS);
    }
    const filling = holder.filling;
    while (filling.added < filling.nodes.length) {
      const node = filling.nodes[filling.added];
      const length =
        node instanceof Element ? node.outerHTML.length : (node.textContent ?? "").length;
      if (!afford(length)) return false;
      holder.element.append(node);
      filling.added += 1;
    }
    finishFill(holder);
    return true;
  };

  const fill = () => {
    cancelFrame = undefined;
    let characters = 0;
    // At least one addition per frame, however long.
    const afford = (length: number) => {
      if (characters > 0 && characters + length > options.fillBudget) {
        schedule();
        return false;
      }
      characters += length;
      return true;
    };
    for (const holder of wanted) {
      const html = holder.content;
      if (typeof html !== "string") show(holder);
      else if (html.length > options.fillBudget) {
        if (!fillInParts(holder, html, afford)) return;
      } else if (afford(html.length)) show(holder);
      else return;
    }
    if (footnotes?.holder.shown) footnotes.notes.update(watcher.band(), afford);
  };
  const schedule = () => {
    cancelFrame ??= options.nextFrame(fill);
  };

  // A run folds once it is far and holds all the pieces it will: it keeps
  // the height it had, with every holder in it emptied.
  const foldable = (run: Run) => !run.folded && !run.near && run.holders.length === runLength;

  const unfold = (run: Run) => {
    run.folded = false;
    run.element.classList.remove(FOLDED_CLASS);
    run.element.style.removeProperty("--run-height");
  };

  // An emptied holder keeps the height it had, and a folded run the height
  // it had, so that nothing on screen moves. All are measured before any is
  // emptied or folded: one layout, not one each. A piece only partly in
  // keeps the height it was to take.
  const park = (leaving: Holder[], folding: Run[]) => {
    const holding = (holder: Holder) => holder.shown || holder.filling !== undefined;
    const emptied = new Set(leaving.filter((holder) => !holder.near && holding(holder)));
    for (const run of folding) {
      for (const holder of run.holders) if (holding(holder)) emptied.add(holder);
    }
    const filled = [...emptied];
    const heights = filled.map((holder) =>
      holder.shown ? holder.element.getBoundingClientRect().height : undefined,
    );
    const runHeights = folding.map((run) => run.element.getBoundingClientRect().height);
    filled.forEach((holder, index) => {
      const height = heights[index];
      if (height !== undefined) holder.element.style.setProperty("--piece-height", `${height}px`);
      holder.element.replaceChildren();
      stopFilling(holder);
      holder.shown = false;
    });
    folding.forEach((run, index) => {
      for (const holder of run.holders) {
        holder.near = false;
        wanted.delete(holder);
      }
      run.element.style.setProperty("--run-height", `${runHeights[index]}px`);
      run.element.classList.add(FOLDED_CLASS);
      run.folded = true;
    });
  };

  const watcher = options.watch(
    (changes) => {
      const leaving: Holder[] = [];
      const folding: Run[] = [];
      for (const { element, near } of changes) {
        const run = runs.get(element);
        if (run) {
          run.near = near;
          if (near && run.folded) unfold(run);
          else if (foldable(run)) folding.push(run);
          continue;
        }
        const holder = holders.get(element);
        // A folded run's holders are out of rendering, so never near.
        if (!holder || holder.run?.folded) continue;
        holder.near = near;
        if (!near) {
          wanted.delete(holder);
          leaving.push(holder);
        } else if (!holder.shown) {
          wanted.add(holder);
        }
      }
      park(leaving, folding);
      if (wanted.size > 0) schedule();
    },
    () => {
      if (footnotes?.holder.shown) schedule();
    },
  );

  const newRun = (): Run => {
    const element = document.createElement("div");
    element.className = RUN_CLASS;
    blocks.append(element);
    // Near until told otherwise: a run folds only once it is known to be far.
    const run: Run = { element, holders: [], near: true, folded: false };
    runs.set(element, run);
    watcher.observe(element);
    return run;
  };

  const add = (
    content: Holder["content"],
    lines: number,
    line?: number,
    rendered?: RenderedBlocks[],
    inRun = true,
  ) => {
    if (holders.size > 0) blocks.append("\n");
    let run: Run | undefined;
    if (inRun) {
      if (!lastRun || lastRun.holders.length === runLength) lastRun = newRun();
      run = lastRun;
      // The line end before a run's first piece stays between the runs.
      if (run.holders.length > 0) run.element.append(blocks.lastChild!);
    }
    const element = document.createElement("div");
    element.className = PIECE_CLASS;
    element.style.setProperty("--piece-lines", String(lines));
    (run?.element ?? blocks).append(element);
    const holder: Holder = { element, line, rendered, content, shown: false, near: false, run };
    holders.set(element, holder);
    run?.holders.push(holder);
    watcher.observe(element);
    // The run is complete now; far already, it is not told so again.
    if (run && foldable(run)) park([], [run]);
    return holder;
  };

  return {
    addPiece(html, lines, line, blocks) {
      add(html, lines, line, blocks);
    },
    addFootnotes(html, lines) {
      const apart = document.createElement("div");
      insertPieceHtml(apart, "beforeend", html);
      const list = apart.querySelector(":scope > section > ol") ?? document.createElement("ol");
      footnotes = {
        holder: add([...apart.childNodes], lines, undefined, undefined, false),
        notes: new NoteWindow(list, options.imageAddress),
      };
    },
    addNotes(group) {
      footnotes?.notes.add(group);
      if (footnotes?.holder.shown) schedule();
    },
    showNearNow() {
      // Folded runs tell for their holders, which are out of rendering
      // until a run near the screen unfolds.
      watcher.check([...runs.keys()]);
      const open = [...holders.values()].filter((holder) => !holder.run?.folded);
      watcher.check(open.map((holder) => holder.element));
      cancelFrame?.();
      fill();
    },
    placedPieces() {
      const placed: PlacedPiece[] = [];
      for (const holder of holders.values()) {
        const { element, line, rendered, content } = holder;
        if (line !== undefined && typeof content === "string") {
          placed.push({
            element,
            line,
            html: content,
            blocks: rendered,
            get shown() {
              return holder.shown;
            },
          });
        }
      }
      return placed;
    },
    fillNow(element) {
      const holder = holders.get(element);
      if (holder && !holder.shown) show(holder);
    },
    noteById(id) {
      if (!footnotes) return undefined;
      if (!footnotes.holder.shown) show(footnotes.holder);
      return footnotes.notes.showNoteWithId(id);
    },
    dispose() {
      watcher.disconnect();
      cancelFrame?.();
      cancelFrame = undefined;
      wanted.clear();
      holders.clear();
      runs.clear();
      lastRun = undefined;
      footnotes = undefined;
      blocks.replaceChildren();
    },
  };
}

// Long enough that a long document has few runs, short enough that one
// unfolded for the screen holds few holders.
const RUN_LENGTH = 32;

function animationFrame(callback: () => void): () => void {
  if (typeof requestAnimationFrame === "function") {
    const handle = requestAnimationFrame(callback);
    return () => cancelAnimationFrame(handle);
  }
  const handle = setTimeout(callback, 16);
  return () => clearTimeout(handle);
}

// Laying out this much HTML takes the web view a share of a frame that
// leaves room for the rest of it on two processors, so the page keeps
// answering while pieces fill.
export function defaultPieceWindowOptions(blocks: HTMLElement): PieceWindowOptions {
  return {
    fillBudget: 24 * 1024,
    nextFrame: animationFrame,
    watch: nearScreenWatcher(blocks),
  };
}
