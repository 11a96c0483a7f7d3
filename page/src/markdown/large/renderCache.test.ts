import { describe, expect, it } from "vitest";
import { RenderCache, type RenderedDocument } from "./renderCache";

const rendered = (): RenderedDocument => ({ pieces: [], footnotes: undefined });

describe("RenderCache", () => {
  it("keeps documents until their text exceeds the budget, dropping the least recently used", () => {
    const cache = new RenderCache(10);
    const a = rendered();
    const b = rendered();
    cache.set("aaaa", a);
    cache.set("bbbb", b);
    expect(cache.get("aaaa")).toBe(a); // now the most recent
    cache.set("cccc", rendered());
    expect(cache.get("bbbb")).toBeUndefined();
    expect(cache.get("aaaa")).toBe(a);
    expect(cache.heldCharacters).toBe(8);
  });

  it("finds a document by an equal text, not only the same string", () => {
    const cache = new RenderCache(100);
    const document = rendered();
    cache.set(["x", "y"].join(""), document);
    expect(cache.get("xy")).toBe(document);
  });

  it("replaces a document stored again and does not keep one larger than the budget", () => {
    const cache = new RenderCache(5);
    const second = rendered();
    cache.set("abc", rendered());
    cache.set("abc", second);
    expect(cache.heldCharacters).toBe(3);
    expect(cache.get("abc")).toBe(second);
    cache.set("too long", rendered());
    expect(cache.get("too long")).toBeUndefined();
    expect(cache.get("abc")).toBe(second);
  });
});
