import { cleanup, render } from "@testing-library/react";
import { afterEach } from "vitest";
import { MarkdownView } from "../MarkdownView";

afterEach(cleanup);

/** Renders a document the way the reader does and returns the container. */
export function renderDocument(text: string): HTMLElement {
  const { container } = render(
    <div className="markdown-body" id="markdown-content">
      <MarkdownView text={text} />
    </div>,
  );
  return container.firstElementChild as HTMLElement;
}
