import { describe, expect, it } from "vitest";
import { menuShortcut, type KeyPress } from "./menuKeys";

const press = (key: string, held: Partial<KeyPress> = {}): KeyPress => ({
  key,
  altKey: false,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  ...held,
});

describe("menuShortcut", () => {
  it.each([
    ["F10", press("F10"), { menu: "file", toggles: true }],
    ["Alt+F", press("f", { altKey: true }), { menu: "file", toggles: false }],
    ["Alt+H", press("h", { altKey: true }), { menu: "help", toggles: false }],
    ["Alt+H with Caps Lock", press("H", { altKey: true }), { menu: "help", toggles: false }],
    ["F1", press("F1"), "help"],
    ["Shift+F10 (the context-menu key)", press("F10", { shiftKey: true }), null],
    ["Ctrl+F (the find bar's)", press("f", { ctrlKey: true }), null],
    ["Ctrl+Alt+F", press("f", { altKey: true, ctrlKey: true }), null],
    ["Alt+F10", press("F10", { altKey: true }), null],
    ["F alone", press("f"), null],
    ["Alt+X", press("x", { altKey: true }), null],
  ])("%s", (_case, key, expected) => {
    expect(menuShortcut(key)).toEqual(expected);
  });
});
