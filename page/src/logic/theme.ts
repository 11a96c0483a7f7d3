import { defaultStorage, type KeyValueStorage } from "./storage";
import type { ThemeName } from "./types";

export const THEME_KEY = "quillview-theme";
export const DEFAULT_THEME: ThemeName = "dark";

/**
 * The stored theme name, or the default when none (or an empty one) is stored. An unknown name is
 * returned unchanged: the page applies it as is and the style sheet falls back to its default
 * palette.
 */
export function readStoredTheme(storage?: KeyValueStorage): string {
  try {
    const stored = (storage ?? defaultStorage()).getItem(THEME_KEY);
    return stored ? stored : DEFAULT_THEME;
  } catch {
    return DEFAULT_THEME;
  }
}

/** Stores the theme name as plain text; a refused write only loses the preference. */
export function storeTheme(name: string, storage?: KeyValueStorage): void {
  try {
    (storage ?? defaultStorage()).setItem(THEME_KEY, name);
  } catch {
    // Nothing to tell the user: the theme still applies for this run.
  }
}
