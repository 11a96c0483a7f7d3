import { byteOrderMark } from "./parsePieces";
import {
  defaultPieceSizes,
  entryOf,
  longestRenderedLine,
  planOf,
  tooLongToRender,
  type PieceEntry,
  type PiecePlan,
  type PieceSizes,
} from "./renderPieces";
import { CutFinder, growingPieceSize } from "./splitIntoPieces";
import { withLineFeeds } from "../withLineFeeds";

/**
 * Plans a text while it arrives, part after part, with the same result as
 * `planPieces` on the whole text. A long document comes from the host in
 * many chunks over a second or more; cutting it and scanning each piece's
 * labels meanwhile leaves little to do once the last chunk is in.
 */
export class ArrivingPlan {
  private readonly finder = new CutFinder();
  private readonly entries: PieceEntry[] = [];
  private atStart = true;
  private heldCarriageReturn = false;
  private tooLong = false;
  // The current piece: the text of its complete lines so far, where it starts.
  private pieceParts: string[] = [];
  private pieceOffset = 0;
  private pieceLine = 1;
  // The last line, still without its line end, and where it starts.
  private tail = "";
  private tailOffset = 0;
  private tailLine = 1;

  constructor(private readonly sizes: PieceSizes = defaultPieceSizes) {}

  /** Takes the next part of the text, cut anywhere. */
  add(part: string) {
    if (this.tooLong) return;
    let text = this.heldCarriageReturn ? `\r${part}` : part;
    // A CR at the end may be the first half of a CR LF.
    this.heldCarriageReturn = text.endsWith("\r");
    if (this.heldCarriageReturn) text = text.slice(0, -1);
    this.take(withLineFeeds(text), false);
  }

  /** The plan of the whole text, once every part is in. */
  finish(): PiecePlan {
    if (!this.tooLong) this.take(this.heldCarriageReturn ? "\n" : "", true);
    if (this.tooLong) throw new Error(tooLongToRender);
    return planOf(this.entries);
  }

  private take(normalized: string, last: boolean) {
    let text = normalized;
    if (this.atStart && text.length > 0) {
      text = text.replace(byteOrderMark, "");
      this.atStart = false;
    }
    const work = this.tail + text;
    let from = 0; // where the current piece's text starts within `work`
    let start = 0;
    let line = this.tailLine;
    for (;;) {
      const feed = work.indexOf("\n", start);
      if (feed === -1 && !last) break;
      const end = feed === -1 ? work.length : feed;
      if (end - start > longestRenderedLine) return this.giveUp();
      const offset = this.tailOffset + start;
      if (
        this.finder.cutBefore(work.slice(start, end)) &&
        offset - this.pieceOffset >= this.nextPieceSize()
      ) {
        this.pieceParts.push(work.slice(from, start));
        this.closePiece();
        from = start;
        this.pieceOffset = offset;
        this.pieceLine = line;
      }
      line += 1;
      if (feed === -1) {
        start = work.length;
        break;
      }
      start = feed + 1;
    }
    this.pieceParts.push(work.slice(from, start));
    this.tail = work.slice(start);
    this.tailOffset += start;
    this.tailLine = line;
    // An endless line would be copied again with every part.
    if (this.tail.length > longestRenderedLine) return this.giveUp();
    if (last) this.closePiece();
  }

  private nextPieceSize(): number {
    const { firstPieceSize, largestPieceSize } = this.sizes;
    return growingPieceSize(this.entries.length, firstPieceSize, largestPieceSize);
  }

  private closePiece() {
    const text = this.pieceParts.join("");
    this.pieceParts = [];
    this.entries.push(entryOf({ text, offset: this.pieceOffset, line: this.pieceLine }));
  }

  private giveUp() {
    this.tooLong = true;
    this.tail = "";
    this.pieceParts = [];
    this.entries.length = 0;
  }
}
