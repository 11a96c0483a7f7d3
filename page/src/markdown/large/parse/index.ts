// One piece parsed as it parses inside the whole text.
export { type Labels } from "./knownLabels";
export { parsePiece } from "./parsePiece";
