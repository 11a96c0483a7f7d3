import { piecesOfRead, type BlockPass } from "../parse";
import { firstLabelsOf, type DefinedLabels, type PieceEntry } from "./growingPlan";

/**
 * The pieces that one read of the block pass found, `stretch` read from
 * `readFrom` in the text, parsed from that pass as a plan that knows of the
 * labels `defined` somewhere would parse each of them first.
 */
export function parsePiecesOfRead(
  { stretch, pass }: { stretch: string; pass: BlockPass },
  readFrom: number,
  pieces: readonly PieceEntry[],
  defined: DefinedLabels,
) {
  const links = new Set<string>();
  const footnotes = new Set<string>();
  for (const { candidates } of pieces) {
    const first = firstLabelsOf(candidates, defined);
    for (const key of first.links) links.add(key);
    for (const key of first.footnotes) footnotes.add(key);
  }
  const inRead = pieces.map(({ start, piece, candidates }) => ({
    offset: start - readFrom,
    length: piece.text.length,
    uses: candidates,
  }));
  return piecesOfRead(stretch, pass, { links: [...links], footnotes: [...footnotes] }, inRead);
}
