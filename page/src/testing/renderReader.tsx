import { act, render } from "@testing-library/react";
import { StrictMode } from "react";
import { ReaderApp } from "../ReaderApp";

/** Lets every pending host answer reach the page (no timers involved, so fake timers are fine). */
export async function settle(): Promise<void> {
  await act(async () => {
    for (let turn = 0; turn < 20; turn += 1) await Promise.resolve();
  });
}

/** Mounts the reader as the page does, in strict mode, and waits for the start-up open. */
export async function renderReader() {
  const view = render(
    <StrictMode>
      <ReaderApp />
    </StrictMode>,
  );
  await settle();
  return view;
}

function query(selector: string): HTMLElement | null {
  return document.querySelector<HTMLElement>(selector);
}

export function element(selector: string): HTMLElement {
  const found = query(selector);
  if (!found) throw new Error(`no element matches ${selector}`);
  return found;
}

export function all(selector: string): HTMLElement[] {
  return [...document.querySelectorAll<HTMLElement>(selector)];
}

export function tabNames(): string[] {
  return all(".tab > span").map((span) => span.textContent ?? "");
}

export function activeTabName(): string | null {
  return query(".tab.active > span")?.textContent ?? null;
}

export function shownText(): string | null {
  return query("#markdown-content")?.textContent ?? null;
}

export function storedRecentFiles(): unknown {
  return JSON.parse(localStorage.getItem("quillview-recent") ?? "null");
}
