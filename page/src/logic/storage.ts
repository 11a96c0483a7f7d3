/** The part of the web view's local storage that the page's preferences need. */
export type KeyValueStorage = Pick<Storage, "getItem" | "setItem">;

/**
 * The page's local storage. Resolved lazily so that callers outside a browser (tests) can pass
 * their own storage without a global one existing.
 */
export function defaultStorage(): KeyValueStorage {
  return globalThis.localStorage;
}
