// One piece parsed as it parses inside the whole text.
export { readBlockPass, type BlockPass } from "./blockPass";
export { type Labels } from "./knownLabels";
export { parsePiece } from "./parsePiece";
export { piecesOfRead } from "./piecesOfRead";
