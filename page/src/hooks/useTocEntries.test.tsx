// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { KEPT_VIEWS } from "./useKeptViews";
import { useTocEntries } from "./useTocEntries";

const documentNumber = (n: number) => `## Heading ${n}\n\ntext\n`;

describe("useTocEntries", () => {
  it("gives the entries of the text, and the same ones again on switching back", () => {
    const { result, rerender } = renderHook(({ text }) => useTocEntries(text), {
      initialProps: { text: documentNumber(1) },
    });
    const first = result.current;
    expect(first).toEqual([{ level: 2, text: "Heading 1", line: 0 }]);
    rerender({ text: documentNumber(2) });
    expect(result.current).toEqual([{ level: 2, text: "Heading 2", line: 0 }]);
    rerender({ text: documentNumber(1) });
    expect(result.current).toBe(first);
  });

  it("keeps those of as many texts as there are kept views, the least recent going first", () => {
    const { result, rerender } = renderHook(({ text }) => useTocEntries(text), {
      initialProps: { text: documentNumber(0) },
    });
    const oldest = result.current;
    for (let n = 1; n < KEPT_VIEWS; n += 1) rerender({ text: documentNumber(n) });
    rerender({ text: documentNumber(0) });
    expect(result.current).toBe(oldest);
    // Shown again, it is the most recent: the others leave before it.
    for (let n = 1; n < KEPT_VIEWS; n += 1) rerender({ text: documentNumber(50 + n) });
    rerender({ text: documentNumber(0) });
    expect(result.current).toBe(oldest);
    for (let n = 1; n <= KEPT_VIEWS; n += 1) rerender({ text: documentNumber(100 + n) });
    rerender({ text: documentNumber(0) });
    expect(result.current).not.toBe(oldest);
    expect(result.current).toEqual(oldest);
  });
});
