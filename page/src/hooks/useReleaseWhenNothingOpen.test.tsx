// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useReleaseWhenNothingOpen } from "./useReleaseWhenNothingOpen";
import { prepareRenderWorker, setRenderWorkerFactory } from "../markdown/large/workers";

afterEach(() => {
  delete window.__QUILLVIEW_ENGINE__;
  setRenderWorkerFactory(undefined);
});

function fakeWorkers() {
  const made: { terminated: boolean }[] = [];
  setRenderWorkerFactory(() => {
    const worker = {
      terminated: false,
      postMessage() {},
      terminate: () => (worker.terminated = true),
    };
    made.push(worker);
    return worker as unknown as Worker;
  });
  return made;
}

describe("useReleaseWhenNothingOpen", () => {
  it("gives everything back each time the last document goes, and not before one was shown", () => {
    const nothingOpen = vi.fn();
    window.__QUILLVIEW_ENGINE__ = { nothingOpen };
    const workers = fakeWorkers();
    prepareRenderWorker();
    const { rerender } = renderHook(({ empty }) => useReleaseWhenNothingOpen(empty), {
      initialProps: { empty: true },
    });
    expect(nothingOpen).not.toHaveBeenCalled();
    expect(workers.every((worker) => !worker.terminated)).toBe(true);

    rerender({ empty: false });
    rerender({ empty: false });
    expect(nothingOpen).not.toHaveBeenCalled();
    rerender({ empty: true });
    expect(nothingOpen).toHaveBeenCalledTimes(1);
    expect(workers.map((worker) => worker.terminated)).toEqual([true]);

    // The next document's view makes a worker ready again, and it goes too.
    rerender({ empty: false });
    prepareRenderWorker();
    rerender({ empty: true });
    expect(nothingOpen).toHaveBeenCalledTimes(2);
    expect(workers.map((worker) => worker.terminated)).toEqual([true, true]);
  });

  it("does nothing to the engine where the web process lends no hint", () => {
    const { rerender } = renderHook(({ empty }) => useReleaseWhenNothingOpen(empty), {
      initialProps: { empty: false },
    });
    expect(() => rerender({ empty: true })).not.toThrow();
  });
});
