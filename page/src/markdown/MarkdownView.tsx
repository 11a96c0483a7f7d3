import { memo } from "react";
import { RenderFailureBoundary } from "./RenderFailureBoundary";
import { RenderedMarkdown } from "./RenderedMarkdown";

export interface MarkdownViewProps {
  text: string;
}

// Text in, elements out: callers only hand over the text, so how the elements
// are produced can change without touching them. Memoised because the reader
// re-renders on every keystroke and menu change while the text stays the same.
export const MarkdownView = memo(function MarkdownView({ text }: MarkdownViewProps) {
  return (
    <RenderFailureBoundary text={text}>
      <RenderedMarkdown text={text} />
    </RenderFailureBoundary>
  );
});
