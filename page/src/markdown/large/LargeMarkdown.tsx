import { joinShownPieces } from "./pieceElements";
import { useLargeDocument } from "./useLargeDocument";

/** A large document, shown as its pieces are rendered off the page's thread. */
export function LargeMarkdown({ text }: { text: string }) {
  const { pieces, footnotes, failure } = useLargeDocument(text);
  // Thrown here so that the failure boundary around the view shows the text.
  if (failure) throw failure;
  return <>{joinShownPieces(pieces, footnotes)}</>;
}
