// What the page does with a large document's pieces: holds the ones near the
// screen, and the footnotes near it, and makes places in the others reachable.
export { createPieceWindow, defaultPieceWindowOptions } from "./pieceWindow";
export { showPieces } from "./showPieces";
export { registerShownPieces, shownPiecesIn } from "./shownPieces";
