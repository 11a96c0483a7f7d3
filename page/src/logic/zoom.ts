import { defaultStorage, type KeyValueStorage } from "./storage";

export const ZOOM_KEY = "quillview-zoom";

// The levels that Ctrl+plus and Ctrl+minus step through, as browsers offer them.
export const ZOOM_LEVELS = [0.3, 0.5, 0.67, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3] as const;
export const DEFAULT_ZOOM = 1;

/** The next level up (`direction` 1) or down (-1) from `level`, stopping at the ends. */
export function stepZoom(level: number, direction: 1 | -1): number {
  if (direction > 0) return ZOOM_LEVELS.find((step) => step > level + 1e-9) ?? ZOOM_LEVELS.at(-1)!;
  return [...ZOOM_LEVELS].reverse().find((step) => step < level - 1e-9) ?? ZOOM_LEVELS[0];
}

/** The stored zoom level; the default when none is stored or it is not a level the page offers. */
export function readStoredZoom(storage?: KeyValueStorage): number {
  try {
    const stored = Number((storage ?? defaultStorage()).getItem(ZOOM_KEY));
    return ZOOM_LEVELS.some((level) => level === stored) ? stored : DEFAULT_ZOOM;
  } catch {
    return DEFAULT_ZOOM;
  }
}

/** Stores the level; a refused write only loses the preference. */
export function storeZoom(level: number, storage?: KeyValueStorage): void {
  try {
    (storage ?? defaultStorage()).setItem(ZOOM_KEY, String(level));
  } catch {
    // The level still applies for this run.
  }
}
