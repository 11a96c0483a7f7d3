// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { generateDocument } from "../../../../bench/generate-document.mjs";
import { openWithSystem } from "../../host/loadOpener";
import { MarkdownView, largeDocumentThreshold } from "../MarkdownView";
import { RENDER_FAILURE_MESSAGE } from "../RenderFailureBoundary";
import { wholeTextElements } from "../testSupport/wholeTextElements";
import { type RenderReply, type RenderRequest, setRenderWorkerFactory } from "./workers";
import { documentNodes } from "../testSupport/documentNodes";
import { longestRenderedLine } from "./plan";

vi.mock("../../host/loadOpener", () => ({ openWithSystem: vi.fn() }));

afterEach(() => {
  cleanup();
  vi.mocked(openWithSystem).mockClear();
  setRenderWorkerFactory(undefined);
});

const largeText = generateDocument({ size: largeDocumentThreshold + 20_000, seed: 4 });

// Equal elements, whatever the order of their attributes and however their
// text is split into nodes.
function expectSameElements(container: HTMLElement, expected: Element) {
  const shown = document.createElement("div");
  shown.append(
    ...documentNodes(container.querySelector(".document-blocks")!.cloneNode(true) as Element),
  );
  shown.normalize();
  expect(shown.childNodes.length).toBe(expected.childNodes.length);
  const first = [...expected.childNodes].findIndex(
    (node, index) => !node.isEqualNode(shown.childNodes[index]),
  );
  expect(first).toBe(-1);
}

// A worker that answers every request at once with scripted replies.
function answeringWorkers(reply: (request: RenderRequest) => RenderReply[]) {
  const requests: RenderRequest[] = [];
  setRenderWorkerFactory(() => {
    const worker = {
      onmessage: null as ((event: MessageEvent<RenderReply>) => void) | null,
      onerror: null,
      postMessage(request: RenderRequest) {
        requests.push(request);
        setTimeout(() => {
          for (const data of reply(request)) {
            worker.onmessage?.({ data } as MessageEvent<RenderReply>);
          }
        });
      },
      terminate() {},
    };
    return worker as unknown as Worker;
  });
  return requests;
}

describe("MarkdownView with a large document", () => {
  it("ends up showing exactly what the whole-text renderer shows, and again at once from memory", async () => {
    const expected = wholeTextElements(largeText);
    const first = render(<MarkdownView text={largeText} />);
    expect(first.container.querySelector(".document-blocks")?.innerHTML).toBe("");
    await waitFor(() => expectSameElements(first.container, expected), { timeout: 60_000 });
    first.unmount();

    // Coming back to a rendered text asks no worker to parse it again.
    const requests = answeringWorkers((request) => [{ job: request.job, kind: "done" }]);
    const again = render(<MarkdownView text={largeText} />);
    expect(again.container.querySelector(".document-blocks")?.childElementCount).toBeGreaterThan(0);
    await waitFor(() => expectSameElements(again.container, expected), { timeout: 30_000 });
    expect(requests.filter((request) => "text" in request)).toEqual([]);
  }, 120_000);

  it.each([
    [
      "the renderer fails",
      (request: RenderRequest): RenderReply[] => [
        { job: request.job, kind: "failed", message: "broken" },
      ],
    ],
    [
      "the renderer fails after the first piece",
      (request: RenderRequest): RenderReply[] => [
        {
          job: request.job,
          kind: "part",
          part: { kind: "piece", index: 0, html: "<p>plain words</p>", sourceLines: 1 },
        },
        { job: request.job, kind: "failed", message: "broken" },
      ],
    ],
  ])("shows the text plainly when %s", async (_name, reply) => {
    const text = `${"plain words ".repeat(largeDocumentThreshold / 10)}\n\n<b>tag</b>\n`;
    answeringWorkers(reply);
    const { container } = render(<MarkdownView text={text} />);
    await waitFor(() =>
      expect(container.querySelector(".render-failure")?.textContent).toBe(RENDER_FAILURE_MESSAGE),
    );
    expect(container.querySelector(".render-failure-text")?.textContent).toBe(text);
  });

  it("shows a document with a block too long to render as its text", async () => {
    setRenderWorkerFactory(undefined);
    const text = "satu baris panjang ".repeat(longestRenderedLine / 15);
    const { container } = render(<MarkdownView text={text} />);
    await waitFor(() =>
      expect(container.querySelector(".render-failure")?.textContent).toBe(RENDER_FAILURE_MESSAGE),
    );
    expect(container.querySelector(".render-failure-text")?.textContent).toBe(text);
  });

  it("hands a link's address to the system instead of following it", async () => {
    const html = '<p><a href="https://example.com/a" target="_blank">a</a> <a href="">b</a></p>';
    answeringWorkers((request) => [
      { job: request.job, kind: "part", part: { kind: "piece", index: 0, html, sourceLines: 1 } },
      { job: request.job, kind: "done" },
    ]);
    const { container } = render(<MarkdownView text={`${largeText}\nlinks\n`} />);
    const links = await waitFor(() => {
      const found = container.querySelectorAll(".document-blocks a");
      expect(found).toHaveLength(2);
      return [...found];
    });
    const followed = links.map((link) => fireEvent.click(link));
    expect(followed).toEqual([false, false]); // the page did not navigate
    expect(vi.mocked(openWithSystem).mock.calls).toEqual([["https://example.com/a"]]);
  });

  it("abandons the rendering when the text changes", async () => {
    const requests: RenderRequest[] = [];
    const terminated: number[] = [];
    setRenderWorkerFactory(() => {
      const worker = {
        onmessage: null,
        onerror: null,
        postMessage: (request: RenderRequest) => requests.push(request),
        terminate: () => terminated.push(requests.length),
      };
      return worker as unknown as Worker;
    });
    const view = render(<MarkdownView text={`${largeText}\nfirst\n`} />);
    await act(async () => view.rerender(<MarkdownView text={`${largeText}\nsecond\n`} />));
    expect(
      requests.map((request) => ("text" in request.source ? request.source.text : "").slice(-7)),
    ).toEqual(["\nfirst\n", "second\n"]);
    expect(terminated).toEqual([1]);
    view.unmount();
    expect(terminated).toEqual([1, 2]);
  });
});
