// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { StrictMode } from "react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { MarkdownView } from "./MarkdownView";
import { RENDER_FAILURE_MESSAGE } from "./RenderFailureBoundary";
import { RenderedMarkdown } from "./RenderedMarkdown";

const BREAKS_RENDERER = "<<breaks the renderer>>";

// Counts renders and lets one marker text make the renderer throw.
vi.mock("./RenderedMarkdown", async (importOriginal) => {
  const original = await importOriginal<typeof import("./RenderedMarkdown")>();
  return {
    RenderedMarkdown: vi.fn(({ text }: { text: string }) => {
      if (text.includes("<<breaks the renderer>>")) throw new Error("renderer failure");
      return original.RenderedMarkdown({ text });
    }),
  };
});

const renderCount = () => vi.mocked(RenderedMarkdown).mock.calls.length;
// React's development build replays a render failure as an uncaught error
// event before the boundary takes over; these are expected here.
const silenceReplayedError = (event: ErrorEvent) => event.preventDefault();

beforeEach(() => {
  vi.mocked(RenderedMarkdown).mockClear();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  window.addEventListener("error", silenceReplayedError);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  window.removeEventListener("error", silenceReplayedError);
});

function View({ text, unrelated }: { text: string; unrelated: number }) {
  return (
    <div className="markdown-body" data-unrelated={unrelated}>
      <MarkdownView text={text} />
    </div>
  );
}

describe("MarkdownView", () => {
  test("is not rebuilt while its text stays the same", () => {
    const { rerender, container } = render(<View text="# One" unrelated={1} />);
    expect(renderCount()).toBe(1);
    rerender(<View text="# One" unrelated={2} />);
    rerender(<View text="# One" unrelated={3} />);
    expect(renderCount()).toBe(1);
    rerender(<View text="# Two" unrelated={3} />);
    expect(renderCount()).toBe(2);
    expect(container.querySelector("h1")?.textContent).toBe("Two");
  });

  test("puts its elements directly into the container", () => {
    const { container } = render(<View text={"# A\n\ntext"} unrelated={0} />);
    const tags = [...container.firstElementChild!.children].map((child) => child.tagName);
    expect(tags).toEqual(["H1", "P"]);
  });

  test("shows the text as is when rendering fails", () => {
    const text = `# Heading\n\n${BREAKS_RENDERER}\n<b>kept</b>`;
    const { container } = render(
      <StrictMode>
        <View text={text} unrelated={0} />
      </StrictMode>,
    );
    expect(screen.getByText(RENDER_FAILURE_MESSAGE)).toBeTruthy();
    expect(container.querySelector("pre")?.textContent).toBe(text);
    expect(container.querySelector("h1, b")).toBeNull();
  });

  test("tries again when the text changes after a failure", () => {
    const { rerender, container } = render(<View text={BREAKS_RENDERER} unrelated={0} />);
    expect(screen.queryByText(RENDER_FAILURE_MESSAGE)).not.toBeNull();
    rerender(<View text="*fine*" unrelated={0} />);
    expect(screen.queryByText(RENDER_FAILURE_MESSAGE)).toBeNull();
    expect(container.querySelector("em")?.textContent).toBe("fine");
    rerender(<View text={`again ${BREAKS_RENDERER}`} unrelated={0} />);
    expect(container.querySelector("pre")?.textContent).toBe(`again ${BREAKS_RENDERER}`);
  });
});
