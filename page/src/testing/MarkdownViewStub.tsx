import { memo } from "react";

// Stands in for the Markdown view in tests of the reader: it shows the raw text and counts its
// renders, so a test can tell whether an interaction redrew the document.
export const markdownRenders = { count: 0 };

export const MarkdownView = memo(function MarkdownView({ text }: { text: string }) {
  markdownRenders.count += 1;
  return <pre data-testid="rendered-text">{text}</pre>;
});
