// A large document keeps in the page only the pieces near the screen. Every
// element in the page makes each later change to it cost the web view more,
// and a multi-megabyte document's elements take gigabytes; so each piece sits
// in a holder of its own that keeps the piece's HTML and is filled when it
// nears the screen, and emptied, keeping its height, when it moves away.
// Holders are layout only: filled, they hold the document's elements as the
// whole-text renderer gives them.

import { nearScreenWatcher, type WatchNearScreen } from "./nearScreen";
import { NoteWindow } from "./noteWindow";
import { insertPieceHtml } from "./insertHtml";
import type { NoteGroup } from "../convert";
import type { SourceBlock } from "../../../navigation/sourceBlocks";

const PIECE_CLASS = "document-piece";

interface PieceWindowOptions {
  /** HTML characters to add to the page per frame (at least one part is added). */
  fillBudget: number;
  /** Calls back before the next frame; gives a function that cancels the call. */
  nextFrame(callback: () => void): () => void;
  watch: WatchNearScreen;
  /** Where a picture written with a relative address is fetched from. */
  imageAddress?: (src: string) => string;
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
  near: boolean;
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
  shown: boolean;
}

export interface PieceWindow {
  /** A piece after the ones added so far, expected to take about `lines` lines from `line`. */
  addPiece(html: string, lines: number, line?: number, blocks?: RenderedBlocks[]): void;
  /** The footnote section, with its list still empty; it comes last. */
  addFootnotes(html: string, lines: number): void;
  /** Notes for the end of the footnote section's list. */
  addNotes(group: NoteGroup): void;
  /** Fills the pieces near the screen before this returns, not a frame later. */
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
  // Near holders still empty, in the order they came near.
  const wanted = new Set<Holder>();
  let footnotes: FootnoteSection | undefined;
  let cancelFrame: (() => void) | undefined;

  const show = (holder: Holder) => {
    if (typeof holder.content === "string") {
      insertPieceHtml(holder.element, "beforeend", holder.content, options.imageAddress);
    } else {
      holder.element.append(...holder.content);
    }
    holder.shown = true;
    wanted.delete(holder);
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
      if (typeof holder.content === "string" && !afford(holder.content.length)) return;
      show(holder);
    }
    if (footnotes?.holder.shown) footnotes.notes.update(watcher.band(), afford);
  };
  const schedule = () => {
    cancelFrame ??= options.nextFrame(fill);
  };

  // An emptied holder keeps the height it had, so that nothing on screen
  // moves. All are measured before any is emptied: one layout, not one each.
  const park = (leaving: Holder[]) => {
    const filled = leaving.filter((holder) => !holder.near && holder.shown);
    const heights = filled.map((holder) => holder.element.getBoundingClientRect().height);
    filled.forEach((holder, index) => {
      holder.element.style.setProperty("--piece-height", `${heights[index]}px`);
      holder.element.replaceChildren();
      holder.shown = false;
    });
  };

  const watcher = options.watch(
    (changes) => {
      const leaving: Holder[] = [];
      for (const { element, near } of changes) {
        const holder = holders.get(element);
        if (!holder) continue;
        holder.near = near;
        if (!near) {
          wanted.delete(holder);
          leaving.push(holder);
        } else if (!holder.shown) {
          wanted.add(holder);
        }
      }
      park(leaving);
      if (wanted.size > 0) schedule();
    },
    () => {
      if (footnotes?.holder.shown) schedule();
    },
  );

  const add = (
    content: Holder["content"],
    lines: number,
    line?: number,
    rendered?: RenderedBlocks[],
  ) => {
    if (holders.size > 0) blocks.append("\n");
    const element = document.createElement("div");
    element.className = PIECE_CLASS;
    element.style.setProperty("--piece-lines", String(lines));
    blocks.append(element);
    const holder: Holder = { element, line, rendered, content, shown: false, near: false };
    holders.set(element, holder);
    watcher.observe(element);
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
        holder: add([...apart.childNodes], lines),
        notes: new NoteWindow(list, options.imageAddress),
      };
    },
    addNotes(group) {
      footnotes?.notes.add(group);
      if (footnotes?.holder.shown) schedule();
    },
    showNearNow() {
      watcher.check([...holders.keys()]);
      cancelFrame?.();
      fill();
    },
    placedPieces() {
      const placed: PlacedPiece[] = [];
      for (const { element, line, rendered, content, shown } of holders.values()) {
        if (line !== undefined && typeof content === "string") {
          placed.push({ element, line, html: content, blocks: rendered, shown });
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
      footnotes = undefined;
      blocks.replaceChildren();
    },
  };
}

function animationFrame(callback: () => void): () => void {
  if (typeof requestAnimationFrame === "function") {
    const handle = requestAnimationFrame(callback);
    return () => cancelAnimationFrame(handle);
  }
  const handle = setTimeout(callback, 16);
  return () => clearTimeout(handle);
}

// Parsing this much HTML, and laying out what of it is on screen, takes a
// small share of a frame, so the page keeps answering while a piece fills.
export function defaultPieceWindowOptions(blocks: HTMLElement): PieceWindowOptions {
  return {
    fillBudget: 96 * 1024,
    nextFrame: animationFrame,
    watch: nearScreenWatcher(blocks),
  };
}
