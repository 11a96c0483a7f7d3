// Parsed pieces to the page's HTML, each piece as it comes out of the
// whole-text pipeline: references and footnotes resolved across pieces, the
// footnote section after the last one.
export { finishApart, placeholderMarker, type ParsedElsewhere } from "./finishedElsewhere";
export { NESTED_LINK, type HtmlPart, type NoteGroup } from "./pieceHtml";
export { renderPieces, renderPlannedPieces } from "./renderPieces";
