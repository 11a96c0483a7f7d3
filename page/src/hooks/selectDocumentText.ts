import type { RefObject } from "react";

/** Selects the shown document's text only, not the menus, sidebar and tabs around it. */
export function selectDocumentText(content: RefObject<HTMLElement>): void {
  const body = content.current?.querySelector(".markdown-body");
  const selection = window.getSelection();
  if (!body || !selection) return;
  const range = document.createRange();
  range.selectNodeContents(body);
  selection.removeAllRanges();
  selection.addRange(range);
}
