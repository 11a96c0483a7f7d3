import { describe, expect, it } from "vitest";
import { readStoredTheme, storeTheme, THEME_KEY } from "./theme";
import { failingStorage, memoryStorage } from "./testing/memoryStorage";

describe("readStoredTheme", () => {
  it.each([
    ["a stored theme", { [THEME_KEY]: "warm" }, "warm"],
    ["nothing stored", {}, "dark"],
    ["an empty stored value", { [THEME_KEY]: "" }, "dark"],
    ["an unknown name stays unchanged", { [THEME_KEY]: "Solarized" }, "Solarized"],
  ])("%s", (_case, initial: Record<string, string>, expected) => {
    expect(readStoredTheme(memoryStorage(initial).storage)).toBe(expected);
  });

  it("a storage that throws gives the default", () => {
    expect(readStoredTheme(failingStorage)).toBe("dark");
  });
});

describe("storeTheme", () => {
  it("stores the name as plain text", () => {
    const { storage, values } = memoryStorage();
    storeTheme("light", storage);
    expect(values.get(THEME_KEY)).toBe("light");
    expect(readStoredTheme(storage)).toBe("light");
  });

  it("a refused write is dropped", () => {
    expect(() => storeTheme("light", failingStorage)).not.toThrow();
  });
});
