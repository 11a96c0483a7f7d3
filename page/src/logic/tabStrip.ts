// Sideways scrolling of the tab strip, in pixels along the strip.

export interface Span {
  start: number;
  width: number;
}

/**
 * The strip's scroll position that shows the whole of `item`, moving as little as it takes. A tab
 * wider than the strip shows its start, where its label begins. Scroll positions are whole
 * pixels, so a part-pixel edge rounds outwards.
 */
export function scrollToShow(view: Span, item: Span): number {
  if (item.start < view.start || item.width > view.width) return Math.floor(item.start);
  const overhang = item.start + item.width - (view.start + view.width);
  return overhang > 0 ? Math.ceil(view.start + overhang) : view.start;
}

export interface Wheel {
  deltaX: number;
  deltaY: number;
  deltaMode: number;
}

// The wheel's own units: pixels, lines or pages.
const DOM_DELTA_LINE = 1;
const DOM_DELTA_PAGE = 2;
const LINE_PIXELS = 40;

/**
 * How far a wheel turn moves the strip sideways. A mostly vertical turn, which the strip could
 * not use otherwise, moves it; a sideways one is left to the web view, which scrolls the strip
 * itself.
 */
export function sidewaysWheelDistance(wheel: Wheel, pageWidth: number): number {
  if (Math.abs(wheel.deltaY) <= Math.abs(wheel.deltaX)) return 0;
  if (wheel.deltaMode === DOM_DELTA_LINE) return wheel.deltaY * LINE_PIXELS;
  if (wheel.deltaMode === DOM_DELTA_PAGE) return wheel.deltaY * pageWidth;
  return wheel.deltaY;
}
