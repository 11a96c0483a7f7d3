// When the focused element leaves the page, the document falls back to its body: the keys then
// reach nothing the reader can see.
export function focusIsLost(): boolean {
  const focused = document.activeElement;
  return focused === null || focused === document.body;
}

/** Focuses without scrolling any region to bring the element into view. */
export function focusInPlace(element: HTMLElement | null | undefined): void {
  element?.focus({ preventScroll: true });
}
