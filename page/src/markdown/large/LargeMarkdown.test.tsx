// @vitest-environment jsdom
import { act, cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { generateDocument } from "../../../../bench/generate-document.mjs";
import { MarkdownView, largeDocumentThreshold } from "../MarkdownView";
import { RENDER_FAILURE_MESSAGE } from "../RenderFailureBoundary";
import { RenderedMarkdown } from "../RenderedMarkdown";
import type { RenderReply, RenderRequest } from "./renderProtocol";
import { setRenderWorkerFactory } from "./renderJob";

afterEach(() => {
  cleanup();
  setRenderWorkerFactory(undefined);
});

const largeText = generateDocument({ size: largeDocumentThreshold + 20_000, seed: 4 });

function wholeTextHtml(text: string): string {
  const { container } = render(<RenderedMarkdown text={text} />);
  const html = container.innerHTML;
  cleanup();
  return html;
}

// A worker that answers every request at once with one scripted reply.
function answeringWorkers(reply: (request: RenderRequest) => RenderReply) {
  const requests: RenderRequest[] = [];
  setRenderWorkerFactory(() => {
    const worker = {
      onmessage: null as ((event: MessageEvent<RenderReply>) => void) | null,
      onerror: null,
      postMessage(request: RenderRequest) {
        requests.push(request);
        setTimeout(() => worker.onmessage?.({ data: reply(request) } as MessageEvent<RenderReply>));
      },
      terminate() {},
    };
    return worker as unknown as Worker;
  });
  return requests;
}

describe("MarkdownView with a large document", () => {
  it("ends up showing exactly what the whole-text renderer shows, and again at once from memory", async () => {
    const expected = wholeTextHtml(largeText);
    const first = render(<MarkdownView text={largeText} />);
    expect(first.container.innerHTML).toBe("");
    await waitFor(() => expect(first.container.innerHTML).toBe(expected), { timeout: 60_000 });
    first.unmount();

    // Coming back to a rendered text asks no worker to parse it again.
    const requests = answeringWorkers((request) => ({ job: request.job, kind: "done" }));
    const again = render(<MarkdownView text={largeText} />);
    expect(again.container.childElementCount).toBeGreaterThan(0);
    await waitFor(() => expect(again.container.innerHTML).toBe(expected), { timeout: 30_000 });
    expect(requests).toEqual([]);
  }, 120_000);

  it.each([
    [
      "the renderer fails",
      (request: RenderRequest): RenderReply => ({
        job: request.job,
        kind: "failed",
        message: "broken",
      }),
    ],
    [
      "a piece cannot be shown",
      (request: RenderRequest): RenderReply => ({
        job: request.job,
        kind: "part",
        part: {
          kind: "piece",
          index: 0,
          sourceLength: 1,
          tree: {
            type: "root",
            children: [
              { type: "element", tagName: "p", properties: { style: 5 } as never, children: [] },
              null as never,
            ],
          },
        },
      }),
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
    expect(requests.map((request) => request.text.slice(-7))).toEqual(["\nfirst\n", "second\n"]);
    expect(terminated).toEqual([1]);
    view.unmount();
    expect(terminated).toEqual([1, 2]);
  });
});
