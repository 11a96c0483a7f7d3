// A large document seen as places to go to: its pieces are found by their
// lines, and a piece not yet laid out is filled when a place in it is wanted.

import {
  byIdWithin,
  headingElements,
  linkWithin,
  linksWithin,
  type ShownDocument,
  type ShownHeading,
} from "../../../navigation/shownDocument";
import type { SourceBlock } from "../../../navigation/sourceBlocks";
import { blocksOf } from "../../../navigation/textBlocks";
import { offsetsInOriginal } from "../../withLineFeeds";
import { countLines, LineWalker } from "../lines";
import type { PieceWindow, PlacedPiece, RenderedBlocks } from "./pieceWindow";

interface ShownEntry {
  pieces: PieceWindow;
  text: string;
  endLine?: number;
  /**
   * Where the pieces placed so far start. Pieces are placed in the text's
   * order, so one walk over it finds them, however often they are asked.
   */
  pieceStarts: Map<number, number>;
  walker: LineWalker;
}

const shown = new WeakMap<Element, ShownEntry>();

export interface ShownPiecesRegistration {
  /**
   * Finds now where the piece just placed at line `line` starts. Found as
   * the pieces come, no later look at the document walks its whole text.
   */
  placed(line: number): void;
  unregister(): void;
}

/** Makes the pieces of `text` in `blocks` reachable to links, the contents and find. */
export function registerShownPieces(
  blocks: Element,
  pieces: PieceWindow,
  text: string,
): ShownPiecesRegistration {
  const entry: ShownEntry = { pieces, text, pieceStarts: new Map(), walker: new LineWalker(text) };
  shown.set(blocks, entry);
  return {
    placed: (line) => void pieceStart(entry, line),
    unregister: () => shown.delete(blocks),
  };
}

const HEADING_HTML = /<h([1-6])>([\s\S]*?)<\/h\1>/g;

// The headings' texts from a piece's HTML, without putting it in the page.
function headingTextsOf(html: string): string[] {
  const parser = document.createElement("template");
  return [...html.matchAll(HEADING_HTML)].map((match) => {
    parser.innerHTML = match[2];
    return parser.content.textContent ?? "";
  });
}

function pieceHeadings(pieces: PieceWindow, piece: PlacedPiece): ShownHeading[] {
  const texts = piece.shown
    ? headingElements(piece.element).map((heading) => heading.textContent ?? "")
    : headingTextsOf(piece.html);
  return texts.map((text, index) => ({
    text,
    element() {
      pieces.fillNow(piece.element);
      return headingElements(piece.element)[index];
    },
  }));
}

// How often a piece links to `href`: its elements where it is filled, else
// its HTML (also while it is only partly in).
function linksIn(piece: PlacedPiece, href: string): number {
  if (piece.shown) return linksWithin(piece.element, href).length;
  return piece.html.split(`<a href="${href}"`).length - 1;
}

// The `occurrence`-th link to `href` in the document, its piece filled first.
function linkInPieces(pieces: PieceWindow, href: string, occurrence: number) {
  let passed = 0;
  for (const piece of pieces.placedPieces()) {
    const here = linksIn(piece, href);
    if (passed + here >= occurrence) {
      pieces.fillNow(piece.element);
      return linkWithin(piece.element, href, occurrence - passed);
    }
    passed += here;
  }
  return undefined;
}

// A part's blocks as the renderer found them, at offsets into the part's
// text (which starts at line `partLine`), where the renderer gave them for
// all its pieces and those pieces hold all of the part's text, up to
// `endLine`: the last part's text runs on to the end of the document while
// later pieces are still coming. Parsing the part here instead would take
// about as long as the renderer took over it.
function blocksInPart(
  rendered: RenderedBlocks[] | undefined,
  partLine: number,
  partText: string,
  endLine: number,
): SourceBlock[] | undefined {
  if (!rendered?.every((piece) => piece.blocks)) return undefined;
  const last = rendered[rendered.length - 1];
  if (!last || last.line + last.lines < endLine) return undefined;
  const lines = new LineWalker(partText, partLine);
  const starts = rendered.map(({ line }) => lines.advanceTo(line));
  // Only the part's first piece has elements, so the others' blocks need no
  // new element numbers.
  return rendered.flatMap((piece, index) => {
    const start = starts[index];
    const end = starts[index + 1] ?? partText.length;
    const inPiece = offsetsInOriginal(partText.slice(start, end));
    const at = (offset: number) => start + inPiece(offset);
    return piece.blocks!.map((block) => ({
      ...block,
      start: at(block.start),
      end: at(block.end),
      shown: block.shown.map(at),
    }));
  });
}

// Where the piece that starts at line `line` starts in the entry's text.
function pieceStart(entry: ShownEntry, line: number): number {
  let start = entry.pieceStarts.get(line);
  if (start === undefined) {
    if (line < entry.walker.line) entry.walker = new LineWalker(entry.text);
    start = entry.walker.advanceTo(line);
    entry.pieceStarts.set(line, start);
  }
  return start;
}

/** The large document shown in `blocks`, if one is. */
export function shownPiecesIn(blocks: Element): ShownDocument | undefined {
  const entry = shown.get(blocks);
  if (!entry) return undefined;
  const { pieces, text } = entry;
  // The line after the document's last, where the last part ends.
  const endOfText = () => (entry.endLine ??= countLines(text) + 1);
  return {
    headings: () => pieces.placedPieces().flatMap((piece) => pieceHeadings(pieces, piece)),
    parts() {
      const placed = pieces.placedPieces();
      const offsets = placed.map(({ line }) => pieceStart(entry, line));
      // The blocks each part holds as the pieces arrived so far.
      const rendered = placed.map((piece) => piece.blocks?.slice());
      return placed.map((piece, index) => {
        const offset = offsets[index];
        const partText = text.slice(offset, offsets[index + 1] ?? text.length);
        let blocks: SourceBlock[] | undefined;
        return {
          offset,
          text: partText,
          blocks: () =>
            (blocks ??=
              blocksInPart(
                rendered[index],
                piece.line,
                partText,
                placed[index + 1]?.line ?? endOfText(),
              ) ?? blocksOf(partText)),
          shownElement(reveal: boolean) {
            if (reveal) pieces.fillNow(piece.element);
            else if (!piece.shown) return undefined;
            return piece.element;
          },
        };
      });
    },
    byId: (id) => byIdWithin(blocks, id) ?? pieces.noteById(id),
    link: (href, occurrence) => linkInPieces(pieces, href, occurrence),
  };
}
