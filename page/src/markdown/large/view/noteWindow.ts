import type { Band } from "./nearScreen";
import type { NoteGroup } from "../convert";
import { insertPieceHtml } from "./insertHtml";

// Until a group has been on screen, each of its notes is expected to take
// as much room as the notes measured so far, or this before any was.
const FIRST_GUESS_PER_NOTE = 48;

interface ShownGroup {
  index: number;
  nodes: ChildNode[];
}

/**
 * The footnote section's list, holding only the groups of notes near the
 * screen. A document can have tens of thousands of notes, and the web view
 * lays out a whole list again whenever items are added to it, so the list
 * holds a few groups at a time: the room of the others is kept as padding
 * above and below them, and the list's `start` numbers its first note as in
 * the whole list. Once every group is in, the list is as the renderer gave it.
 */
export class NoteWindow {
  private readonly groups: NoteGroup[] = [];
  private readonly heights: (number | undefined)[] = [];
  // Consecutive groups, in order.
  private shown: ShownGroup[] = [];
  private measuredHeight = 0;
  private measuredNotes = 0;

  constructor(
    private readonly list: Element,
    private readonly imageAddress?: (src: string) => string,
  ) {}

  add(group: NoteGroup) {
    this.groups.push(group);
  }

  /**
   * Brings the list to the groups within `band`, or to all of them without
   * one. `afford(length)` tells whether HTML of that length may still be
   * added now; answers whether every group wanted is in.
   */
  update(band: Band | undefined, afford: (length: number) => boolean): boolean {
    if (band) this.measure();
    const [from, to] = band ? this.wanted(band) : [0, this.groups.length];

    for (const group of this.shown) {
      if (group.index < from || group.index >= to) group.nodes.forEach((node) => node.remove());
    }
    this.shown = this.shown.filter((group) => group.index >= from && group.index < to);
    let complete = true;
    const first = this.shown[0]?.index ?? from;
    let end = this.shown.length > 0 ? this.shown[this.shown.length - 1].index + 1 : from;
    for (; end < to && (complete = afford(this.groups[end].html.length)); end += 1) {
      this.shown.push({ index: end, nodes: this.insert(end, "beforeend") });
    }
    for (let index = first - 1; complete && index >= from; index -= 1) {
      if (!(complete = afford(this.groups[index].html.length))) break;
      this.shown.unshift({ index, nodes: this.insert(index, "afterbegin") });
    }
    this.keepRoom();
    return complete;
  }

  /**
   * Puts the group that holds the note with this id into the list, in place
   * of the groups shown, so that a link can go to a note far from the
   * screen; the groups near the screen come back at the next update.
   * Answers the note's element, or undefined when no note has this id.
   */
  showNoteWithId(id: string): Element | undefined {
    const inList = () => elementWithId(this.list, id);
    const shownNote = inList();
    if (shownNote) return shownNote;
    const index = this.groups.findIndex((group) => groupHasId(group.html, id));
    if (index < 0) return undefined;
    for (const group of this.shown) group.nodes.forEach((node) => node.remove());
    this.shown = [{ index, nodes: this.insert(index, "beforeend") }];
    this.keepRoom();
    return inList();
  }

  private insert(index: number, where: "afterbegin" | "beforeend"): ChildNode[] {
    const added = insertPieceHtml(this.list, where, this.groups[index].html, this.imageAddress);
    const nodes = [...this.list.childNodes];
    return where === "beforeend" ? nodes.slice(nodes.length - added) : nodes.slice(0, added);
  }

  private height(index: number): number {
    const perNote =
      this.measuredNotes > 0 ? this.measuredHeight / this.measuredNotes : FIRST_GUESS_PER_NOTE;
    return this.heights[index] ?? this.groups[index].notes * perNote;
  }

  // Each shown group reaches from its first element to the next group's, or
  // to the end of the list's content.
  private measure() {
    if (this.shown.length === 0) return;
    const tops = this.shown.map((group) => firstElement(group.nodes)?.getBoundingClientRect().top);
    const box = this.list.getBoundingClientRect();
    const contentBottom = box.bottom - parseFloat(getComputedStyle(this.list).paddingBottom);
    this.shown.forEach((group, index) => {
      const top = tops[index];
      const next = index + 1 < tops.length ? tops[index + 1] : contentBottom;
      if (top === undefined || next === undefined) return;
      if (this.heights[group.index] === undefined) {
        this.measuredHeight += next - top;
        this.measuredNotes += this.groups[group.index].notes;
      }
      this.heights[group.index] = next - top;
    });
  }

  // The groups that reach into the band, measured from the list's top.
  private wanted(band: Band): [number, number] {
    let top = this.list.getBoundingClientRect().top;
    let from = this.groups.length;
    for (let index = 0; index < this.groups.length; index += 1) {
      const bottom = top + this.height(index);
      if (bottom >= band.top && from === this.groups.length) from = index;
      if (top > band.bottom) return [from, index];
      top = bottom;
    }
    return [from, this.groups.length];
  }

  private keepRoom() {
    const first = this.shown[0]?.index ?? this.groups.length;
    const end = this.shown.length > 0 ? this.shown[this.shown.length - 1].index + 1 : first;
    let before = 0;
    let notesBefore = 0;
    for (let index = 0; index < first; index += 1) {
      before += this.height(index);
      notesBefore += this.groups[index].notes;
    }
    let after = 0;
    for (let index = end; index < this.groups.length; index += 1) after += this.height(index);
    const style = (this.list as HTMLElement).style;
    setOrRemove(style, "padding-top", before);
    setOrRemove(style, "padding-bottom", after);
    if (style.length === 0) this.list.removeAttribute("style");
    if (notesBefore > 0) this.list.setAttribute("start", String(notesBefore + 1));
    else this.list.removeAttribute("start");
  }
}

// Whether a group's notes hold this id; the HTML is read only for groups
// whose text has the id's letters in it.
function groupHasId(html: string, id: string): boolean {
  const plain = id
    .replace(/[^\w-]+/g, " ")
    .trim()
    .split(" ")[0];
  if (plain && !html.includes(plain)) return false;
  const parsed = document.createElement("template");
  parsed.innerHTML = html;
  return elementWithId(parsed.content, id) !== undefined;
}

// Compared as text, not through a selector, which would have to escape
// every character an id may hold.
function elementWithId(root: ParentNode, id: string): Element | undefined {
  return [...root.querySelectorAll("[id]")].find((element) => element.id === id);
}

function firstElement(nodes: ChildNode[]): Element | undefined {
  return nodes.find((node): node is Element => node instanceof Element);
}

function setOrRemove(style: CSSStyleDeclaration, property: string, pixels: number) {
  if (pixels > 0) style.setProperty(property, `${pixels}px`);
  else style.removeProperty(property);
}
