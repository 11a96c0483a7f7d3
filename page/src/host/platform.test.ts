import { afterEach, describe, expect, it, vi } from "vitest";
import { usableProcessors } from "./platform";

afterEach(() => vi.unstubAllGlobals());

describe("usableProcessors", () => {
  it.each([
    ["the host's count", { processors: 2 }, 8, 2],
    ["the web view's count without the host's", undefined, 4, 4],
    ["the web view's count when the host's is no count", { processors: 0 }, 8, 8],
    ["the web view's count when the host's is no whole number", { processors: 2.5 }, 8, 8],
    ["one when nobody says", undefined, undefined, 1],
  ])("answers %s", (_case, facts, webViewCount, expected) => {
    vi.stubGlobal("window", { __QUILLVIEW_HOST__: facts });
    vi.stubGlobal("navigator", { hardwareConcurrency: webViewCount });
    expect(usableProcessors()).toBe(expected);
  });
});
