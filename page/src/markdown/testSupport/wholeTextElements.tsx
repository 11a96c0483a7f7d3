import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { RenderedMarkdown } from "../RenderedMarkdown";

/**
 * The whole-text renderer's elements as React builds them in a document, not
 * as its markup would parse: React can make trees that markup cannot express
 * (a link inside a link, a carriage return in text), and writes a style as
 * the document does.
 */
export function wholeTextElements(text: string): HTMLElement {
  const rendered = document.createElement("div");
  const root = createRoot(rendered);
  flushSync(() => root.render(<RenderedMarkdown text={text} />));
  const copy = rendered.cloneNode(true) as HTMLElement;
  root.unmount();
  copy.normalize();
  return copy;
}
