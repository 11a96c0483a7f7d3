import { defaultStorage, type KeyValueStorage } from "./storage";

export const RECENT_FILES_KEY = "quillview-recent";
export const MAX_RECENT_FILES = 10;

function isListOfTexts(value: unknown): value is string[] {
  return Array.isArray(value) && value.every((entry) => typeof entry === "string");
}

/**
 * The stored recent-files list, whole even when longer than the maximum (it is cut at the next
 * recording). Anything that is not a JSON list of texts, or a storage that refuses to answer,
 * counts as the empty list so the menu never breaks on it.
 */
export function readRecentFiles(storage?: KeyValueStorage): string[] {
  try {
    const stored = (storage ?? defaultStorage()).getItem(RECENT_FILES_KEY) ?? "[]";
    const parsed: unknown = JSON.parse(stored);
    return isListOfTexts(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

/**
 * Replaces the stored list with `list` as compact JSON. A storage that refuses the write (full,
 * disabled) must not break the open that triggered it, so the failure is dropped.
 */
export function writeRecentFiles(list: string[], storage?: KeyValueStorage): void {
  try {
    (storage ?? defaultStorage()).setItem(RECENT_FILES_KEY, JSON.stringify(list));
  } catch {
    // The list is only a convenience; the page shows no storage failures.
  }
}

/** Moves `path` to the head of the stored list (exact comparison) and returns the list written. */
export function addRecentFile(path: string, storage?: KeyValueStorage): string[] {
  const others = readRecentFiles(storage).filter((entry) => entry !== path);
  const updated = [path, ...others].slice(0, MAX_RECENT_FILES);
  writeRecentFiles(updated, storage);
  return updated;
}
