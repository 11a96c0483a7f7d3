// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useReportAbandonedDocuments } from "./useReportAbandonedDocuments";

afterEach(() => {
  delete window.__QUILLVIEW_ENGINE__;
});

describe("useReportAbandonedDocuments", () => {
  it("reports each document that leaves the screen, once, and never the empty view", () => {
    const documentAbandoned = vi.fn();
    window.__QUILLVIEW_ENGINE__ = { documentAbandoned };
    const { rerender, unmount } = renderHook(({ text }) => useReportAbandonedDocuments(text), {
      initialProps: { text: "# first" },
    });
    rerender({ text: "# first" });
    expect(documentAbandoned).not.toHaveBeenCalled();

    rerender({ text: "# second" });
    expect(documentAbandoned).toHaveBeenCalledTimes(1);
    rerender({ text: "" });
    expect(documentAbandoned).toHaveBeenCalledTimes(2);
    rerender({ text: "# third" });
    expect(documentAbandoned).toHaveBeenCalledTimes(2);
    unmount();
    expect(documentAbandoned).toHaveBeenCalledTimes(3);
  });

  it("does nothing where the web process lends no hint", () => {
    const { rerender, unmount } = renderHook(({ text }) => useReportAbandonedDocuments(text), {
      initialProps: { text: "# first" },
    });
    expect(() => {
      rerender({ text: "# second" });
      unmount();
    }).not.toThrow();
  });
});
