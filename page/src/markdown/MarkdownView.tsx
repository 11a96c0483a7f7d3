import { memo, useEffect } from "react";
import { LargeMarkdown } from "./large/LargeMarkdown";
import { prepareRenderWorker } from "./large/workers";
import { RenderFailureBoundary } from "./RenderFailureBoundary";
import { RenderedMarkdown } from "./RenderedMarkdown";

export interface MarkdownViewProps {
  text: string;
}

// Below this many characters a document renders in one go faster than a
// worker could start; above it, it is rendered piece by piece off the page's
// thread so that the window keeps answering.
export const largeDocumentThreshold = 64 * 1024;

// Text in, elements out: callers only hand over the text, so how the elements
// are produced can change without touching them. Memoised because the reader
// re-renders on every keystroke and menu change while the text stays the same.
export const MarkdownView = memo(function MarkdownView({ text }: MarkdownViewProps) {
  useEffect(() => {
    // Once the first document is on screen, the renderer for large ones can
    // load in the background.
    const handle = setTimeout(prepareRenderWorker, 500);
    return () => clearTimeout(handle);
  }, []);
  return (
    <RenderFailureBoundary text={text}>
      {text.length < largeDocumentThreshold ? (
        <RenderedMarkdown text={text} />
      ) : (
        <LargeMarkdown text={text} />
      )}
    </RenderFailureBoundary>
  );
});
