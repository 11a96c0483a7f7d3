import { backLinkTargets, headingAnchors } from "../logic/anchors";
import { bringIntoView } from "./bringIntoView";
import { placeOfSource, type Place, type PlaceFinder } from "./locate";
import type { ShownDocument } from "./shownDocument";
import { shownDocumentIn } from "./shownDocumentIn";

// Lines of the document kept in view above a find match.
const LINES_ABOVE_MATCH = 3;

function laidOutDocument(content: HTMLElement | null, text: string): ShownDocument | undefined {
  // Without a layout (a hidden view) nothing can be measured.
  if (!content || content.clientHeight === 0) return undefined;
  return shownDocumentIn(content, text);
}

function topOf(place: Place | undefined, preferText: boolean): number | undefined {
  if (!place) return undefined;
  const box = (preferText && place.range) || place.element;
  return box.getBoundingClientRect().top;
}

/** The element that `#fragment` leads to: a heading by its anchor name, an id, a footnote reference. */
function fragmentTarget(
  document: ShownDocument,
  fragment: string,
): (() => Element | undefined) | undefined {
  const headings = document.headings();
  const anchors = headingAnchors(headings.map((heading) => heading.text));
  const wanted = fragment.toLowerCase();
  const heading =
    anchors.indexOf(fragment) >= 0 ? anchors.indexOf(fragment) : anchors.indexOf(wanted);
  if (heading >= 0) {
    const element = headings[heading].element;
    return () => element();
  }
  for (const id of [fragment, `user-content-${fragment}`]) {
    if (document.byId(id)) return () => document.byId(id);
  }
  for (const { referenceHref, occurrence } of backLinkTargets(fragment)) {
    if (document.link(referenceHref, occurrence)) {
      return () => document.link(referenceHref, occurrence);
    }
  }
  return undefined;
}

/** Scrolls the target of `#fragment` to the top of the view; false when there is none. */
export function goToFragment(content: HTMLElement | null, text: string, fragment: string): boolean {
  const document = laidOutDocument(content, text);
  const target = document && fragmentTarget(document, fragment);
  return !!target && bringIntoView(content!, () => target()?.getBoundingClientRect().top);
}

function lineStart(text: string, line: number): number | undefined {
  let offset = 0;
  for (let passed = 0; passed < line; passed += 1) {
    const feed = text.indexOf("\n", offset);
    if (feed < 0) return undefined;
    offset = feed + 1;
  }
  return offset;
}

/**
 * Scrolls a contents entry's line to the top of the view: the heading it
 * starts, or the line itself where it is no heading (a code block's line).
 */
export function goToLine(content: HTMLElement | null, text: string, line: number): boolean {
  const document = laidOutDocument(content, text);
  const start = lineStart(text, line);
  if (!document || start === undefined) return false;
  const feed = text.indexOf("\n", start);
  const lineText = text.slice(start, feed < 0 ? text.length : feed).replace(/\r$/, "");
  const place = placeOfSource(document, start, lineText);
  return (
    !!place &&
    bringIntoView(content!, () => {
      const found = place();
      return topOf(found, !found?.heading);
    })
  );
}

/** Where a find match shows, found anew on each call; none where nothing is laid out. */
export function matchPlace(
  content: HTMLElement | null,
  text: string,
  offset: number,
  query: string,
): PlaceFinder | undefined {
  const document = laidOutDocument(content, text);
  return document && placeOfSource(document, offset, query);
}

/** Scrolls a find match into view a few lines below the top, or its block where it is not shown. */
export function goToMatch(content: HTMLElement | null, place: PlaceFinder | undefined): boolean {
  if (!content || !place) return false;
  const lineHeight = parseFloat(getComputedStyle(content).lineHeight) || 24;
  return bringIntoView(content, () => topOf(place(), true), LINES_ABOVE_MATCH * lineHeight);
}
