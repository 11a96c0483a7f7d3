// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { NoteWindow } from "./noteWindow";
import type { NoteGroup } from "../convert";

// jsdom lays nothing out: here every note is 20 px high and the list's own
// padding is all the room it keeps besides.
const NOTE_HEIGHT = 20;

function fakeLayout(list: HTMLElement, listTop: () => number) {
  const padding = (side: "paddingTop" | "paddingBottom") => parseFloat(list.style[side] || "0");
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    const items = [...list.children];
    if (this === list) {
      const height = padding("paddingTop") + items.length * NOTE_HEIGHT + padding("paddingBottom");
      return new DOMRect(0, listTop(), 500, height);
    }
    const top = listTop() + padding("paddingTop") + items.indexOf(this) * NOTE_HEIGHT;
    return new DOMRect(0, top, 500, NOTE_HEIGHT);
  });
}

afterEach(() => vi.restoreAllMocks());

// Ten groups of five notes, numbered from 1.
function groups(): NoteGroup[] {
  return Array.from({ length: 10 }, (_, group) => ({
    html: Array.from({ length: 5 }, (_, note) => `<li>${group * 5 + note + 1}</li>\n`).join(""),
    notes: 5,
  }));
}

function listWithNotes() {
  const list = document.createElement("ol");
  document.body.replaceChildren(list);
  const notes = new NoteWindow(list);
  groups().forEach((group) => notes.add(group));
  const shown = () => [...list.children].map((item) => Number(item.textContent));
  return { list, notes, shown };
}

const always = () => true;

describe("a footnote list that holds only the notes near the screen", () => {
  it("holds every note, as the renderer gave the list, when nothing tells where the screen is", () => {
    const { list, notes, shown } = listWithNotes();
    expect(notes.update(undefined, always)).toBe(true);
    expect(shown()).toEqual(Array.from({ length: 50 }, (_, index) => index + 1));
    expect(list.getAttributeNames()).toEqual([]);
  });

  it("follows the screen down the list and back, numbering and spacing as the whole list", () => {
    const { list, notes, shown } = listWithNotes();
    let top = 0;
    fakeLayout(list, () => top);
    const band = () => ({ top: -150, bottom: 300 });

    notes.update(band(), always);
    // Notes are first guessed at 48 px: the groups reaching into 0..300 px.
    expect(shown()).toEqual(Array.from({ length: 10 }, (_, index) => index + 1));

    // Far down: the list's top is 600 px above the band; the groups before
    // are measured now, 100 px each.
    top = -750;
    notes.update(band(), always);
    notes.update(band(), always);
    expect(shown()[0]).toBeGreaterThan(1);
    const firstShown = shown()[0];
    expect(list.getAttribute("start")).toBe(String(firstShown));
    expect(list.style.paddingTop).toBe(`${(firstShown - 1) * NOTE_HEIGHT}px`);
    // The notes shown are where the whole list would have them, and cover
    // the band down to the list's end.
    const firstTop = list.children[0].getBoundingClientRect().top;
    expect(firstTop).toBe(top + (firstShown - 1) * NOTE_HEIGHT);
    expect(firstTop).toBeLessThanOrEqual(band().top);
    expect(shown().at(-1)).toBe(50);
    expect(list.getBoundingClientRect().bottom).toBe(top + 50 * NOTE_HEIGHT);

    top = 0;
    notes.update(band(), always);
    expect(shown()[0]).toBe(1);
    expect(list.hasAttribute("start")).toBe(false);
    expect(list.style.paddingTop).toBe("");
  });

  it("adds no more than it can afford at once, and says so", () => {
    const { list, notes, shown } = listWithNotes();
    fakeLayout(list, () => 0);
    let allowed = 1;
    const afford = () => allowed-- > 0;
    expect(notes.update({ top: -1000, bottom: 5000 }, afford)).toBe(false);
    expect(shown()).toEqual([1, 2, 3, 4, 5]);
    expect(notes.update({ top: -1000, bottom: 5000 }, always)).toBe(true);
    expect(shown()).toHaveLength(50);
  });
});

describe("a note far from the screen, wanted by a link", () => {
  // Ten groups of five notes, each note with the id a footnote call links to.
  function listWithNamedNotes() {
    const list = document.createElement("ol");
    document.body.replaceChildren(list);
    const notes = new NoteWindow(list);
    for (let group = 0; group < 10; group += 1) {
      const items = Array.from({ length: 5 }, (_, note) => {
        const number = group * 5 + note + 1;
        return `<li id="user-content-fn-n&#x26;${number}">${number}</li>\n`;
      });
      notes.add({ html: items.join(""), notes: 5 });
    }
    const shown = () => [...list.children].map((item) => Number(item.textContent));
    return { list, notes, shown };
  }

  it("comes into the list with its group, numbered and spaced as in the whole list", () => {
    const { list, notes, shown } = listWithNamedNotes();
    fakeLayout(list, () => 0);
    notes.update({ top: -150, bottom: 100 }, always);
    expect(shown()).not.toContain(38);

    const note = notes.showNoteWithId("user-content-fn-n&38");
    expect(note?.textContent).toBe("38");
    expect(shown()).toEqual([36, 37, 38, 39, 40]);
    expect(list.getAttribute("start")).toBe("36");
    expect(parseFloat(list.style.paddingTop)).toBeGreaterThan(0);
    expect(parseFloat(list.style.paddingBottom)).toBeGreaterThan(0);
  });

  it("answers nothing for an id no note has, and leaves the list as it was", () => {
    const { list, notes, shown } = listWithNamedNotes();
    fakeLayout(list, () => 0);
    notes.update({ top: -150, bottom: 100 }, always);
    const before = shown();
    expect(notes.showNoteWithId("user-content-fn-missing")).toBeUndefined();
    expect(shown()).toEqual(before);
  });
});
