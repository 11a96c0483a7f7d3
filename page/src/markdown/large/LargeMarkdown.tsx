import { useLayoutEffect, useRef, useState, type MouseEvent } from "react";
import { followDocumentLink } from "../DocumentLink";
import { createPieceWindow } from "./pieceWindow";
import { showPieces } from "./showPieces";

// Links arrive as HTML, without the link component; one listener stands in
// for it.
function handleLinkClick(event: MouseEvent<HTMLDivElement>) {
  const link = event.target instanceof Element ? event.target.closest("a") : null;
  if (!link || !event.currentTarget.contains(link)) return;
  followDocumentLink(event, link.getAttribute("href") ?? "");
}

/**
 * A large document, shown as its pieces are rendered off the page's thread.
 * Its elements come from the renderer's HTML and are added here directly,
 * only where the reader is; React only owns the element that holds them.
 */
export function LargeMarkdown({ text }: { text: string }) {
  const blocks = useRef<HTMLDivElement>(null);
  const [failure, setFailure] = useState<{ text: string; error: Error }>();
  const [rendered, setRendered] = useState<string>();

  // Before paint, so that a document rendered before shows its first screen
  // at once.
  useLayoutEffect(() => {
    const pieces = createPieceWindow(blocks.current!);
    const showing = showPieces(text, {
      piece: pieces.addPiece,
      footnotes: pieces.addFootnotes,
      notes: pieces.addNotes,
      done: () => setRendered(text),
      failed: (error) => setFailure({ text, error }),
    });
    pieces.showNearNow();
    return () => {
      showing.stop();
      pieces.dispose();
    };
  }, [text]);

  // Thrown here so that the failure boundary around the view shows the text.
  if (failure?.text === text) throw failure.error;
  return (
    <div
      className="document-blocks"
      ref={blocks}
      onClick={handleLinkClick}
      aria-busy={rendered !== text}
    />
  );
}
