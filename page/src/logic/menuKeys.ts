import type { MenuName } from "./types";

export interface KeyPress {
  key: string;
  altKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

/**
 * What a window-level key does to the menus: F10 opens the first menu (or closes the open one),
 * Alt with a menu's letter opens that menu, F1 asks for the Help dialog.
 */
export type MenuShortcut = { menu: MenuName; toggles: boolean } | "help";

const MENU_LETTERS: Record<string, MenuName> = { f: "file", h: "help" };

export function menuShortcut(press: KeyPress): MenuShortcut | null {
  const { key, altKey, ctrlKey, metaKey, shiftKey } = press;
  if (ctrlKey || metaKey || shiftKey) return null;
  if (!altKey && key === "F10") return { menu: "file", toggles: true };
  if (!altKey && key === "F1") return "help";
  const menu = altKey ? MENU_LETTERS[key.toLowerCase()] : undefined;
  return menu ? { menu, toggles: false } : null;
}
