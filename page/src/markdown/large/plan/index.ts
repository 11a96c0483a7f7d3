// Where a document is cut into pieces and which labels each piece may use or
// define, worked out as the parser's block pass reads on.
export {
  cutPointsInStretches,
  cutsInStretch,
  findCutPoints,
  guessStretches,
  stretchesFrom,
  type GuessedStretch,
} from "./blockCuts";
export { firstLabelsOf, piecesFrom, PiecePlan, type LabelKind } from "./growingPlan";
export { defaultPieceSizes, type Piece, type PieceSizes } from "./splitIntoPieces";
export { longestRenderedLine, textToPlan } from "./textToPlan";
