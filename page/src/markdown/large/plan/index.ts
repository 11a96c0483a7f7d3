// Where a document is cut into pieces and which labels each piece may use or
// define, worked out as the parser's block pass reads on.
export {
  cutPointsInStretches,
  cutsInStretch,
  nextStretchIn,
  findCutPoints,
  guessStretches,
  stretchesFrom,
  type GuessedStretch,
  type StretchRead,
} from "./blockCuts";
export { PiecePlan, StretchPieces, type LabelKind, type PieceEntry } from "./growingPlan";
export { parsePiecesOfRead } from "./readPieces";
export { defaultPieceSizes, type Piece, type PieceSizes } from "./splitIntoPieces";
export { longestRenderedLine, textToPlan } from "./textToPlan";
