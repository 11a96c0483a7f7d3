import { useContext, useLayoutEffect, useRef, useState, type MouseEvent } from "react";
import { followDocumentLink } from "../DocumentLink";
import { DocumentLinksContext, type DocumentLinks } from "../documentLinks";
import { documentImageAddress } from "../../logic/documentAddress";
import {
  createPieceWindow,
  defaultPieceWindowOptions,
  registerShownPieces,
  showPieces,
} from "./view";

// Links arrive as HTML, without the link component; one listener stands in
// for it.
function handleLinkClick(event: MouseEvent<HTMLDivElement>, links: DocumentLinks | undefined) {
  const link = event.target instanceof Element ? event.target.closest("a") : null;
  if (!link || !event.currentTarget.contains(link)) return;
  followDocumentLink(event, link.getAttribute("href") ?? "", links);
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
  const links = useContext(DocumentLinksContext);

  const documentPath = links?.documentPath;
  const separator = links?.separator ?? "/";

  // Before paint, so that a document rendered before shows its first screen
  // at once.
  useLayoutEffect(() => {
    const imageAddress =
      documentPath === undefined
        ? undefined
        : (src: string) => documentImageAddress(src, documentPath, separator);
    const pieces = createPieceWindow(blocks.current!, {
      ...defaultPieceWindowOptions(blocks.current!),
      imageAddress,
    });
    const shownDocument = registerShownPieces(blocks.current!, pieces, text);
    const showing = showPieces(text, {
      piece(html, lines, line, rendered) {
        pieces.addPiece(html, lines, line, rendered);
        shownDocument.placed(line);
      },
      footnotes: pieces.addFootnotes,
      notes: pieces.addNotes,
      done: () => setRendered(text),
      failed: (error) => setFailure({ text, error }),
    });
    pieces.showNearNow();
    return () => {
      shownDocument.unregister();
      showing.stop();
      pieces.dispose();
    };
  }, [text, documentPath, separator]);

  // Thrown here so that the failure boundary around the view shows the text.
  if (failure?.text === text) throw failure.error;
  return (
    <div
      className="document-blocks"
      ref={blocks}
      onClick={(event) => handleLinkClick(event, links)}
      aria-busy={rendered !== text}
    />
  );
}
