import type { KeyValueStorage } from "../storage";

/** A Map-backed stand-in for the web view's local storage. */
export function memoryStorage(initial: Record<string, string> = {}) {
  const values = new Map(Object.entries(initial));
  const storage: KeyValueStorage = {
    getItem: (key) => values.get(key) ?? null,
    setItem: (key, value) => {
      values.set(key, String(value));
    },
  };
  return { storage, values };
}

/** A storage whose every access fails, as a disabled or full local storage does. */
export const failingStorage: KeyValueStorage = {
  getItem: () => {
    throw new Error("storage disabled");
  },
  setItem: () => {
    throw new Error("quota exceeded");
  },
};
