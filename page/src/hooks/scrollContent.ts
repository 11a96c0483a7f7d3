import type { RefObject } from "react";

// Moves the content element vertically only; its horizontal position stays.
export function scrollContentTo(content: RefObject<HTMLElement>, top: number): void {
  content.current?.scrollTo({ top, behavior: "smooth" });
}
