import type { Element, Root as HastRoot } from "hast";
import { finishPiece } from "./finishPiece";
import { parsePieces, type ParsedDocument } from "./parsePieces";
import { createPieceConverter } from "./piecesToHast";
import { defaultPieceSize } from "./splitIntoPieces";

export interface PiecewiseResult {
  document: ParsedDocument;
  /** One finished HTML tree per piece, in document order. */
  pieces: HastRoot[];
  /** The footnote section that follows the last piece, when a footnote is referenced. */
  footnoteSection: Element | undefined;
}

/**
 * Everything the reader's pipeline does to a text, done piece by piece.
 * Showing the pieces in order, separated by line ends, then the footnote
 * section, gives what the whole-text pipeline gives.
 */
export function renderPiecewise(text: string, pieceSize = defaultPieceSize): PiecewiseResult {
  const document = parsePieces(text, pieceSize);
  const converter = createPieceConverter(document.pieces.map((entry) => entry.children));
  const pieces = document.pieces.map((entry) => finishPiece(converter.convert(entry.children)));
  const section = converter.footnoteSection();
  if (section) finishPiece({ type: "root", children: [section] });
  return { document, pieces, footnoteSection: section };
}
