/** The keys of the desktop that the reader follows, besides those its menus name. */
export type ReaderKeyAction =
  | { kind: "step-tab"; step: 1 | -1 }
  | { kind: "pick-tab"; number: number }
  | { kind: "reread" }
  | { kind: "quit" }
  | { kind: "select-document" }
  | { kind: "zoom"; direction: 1 | -1 | 0 }
  | { kind: "full-screen" };

export interface KeyPress {
  key: string;
  /** The physical key; the engine names Shift+Tab's key only here ("Unidentified" as `key`). */
  code?: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

function withControl(press: KeyPress): ReaderKeyAction | null {
  if (press.key === "Tab" || press.code === "Tab") {
    return { kind: "step-tab", step: press.shiftKey ? -1 : 1 };
  }
  switch (press.key) {
    case "PageDown":
      return press.shiftKey ? null : { kind: "step-tab", step: 1 };
    case "PageUp":
      return press.shiftKey ? null : { kind: "step-tab", step: -1 };
    // The plus sign shares its key with "=" on most layouts.
    case "+":
    case "=":
      return { kind: "zoom", direction: 1 };
    case "-":
      return { kind: "zoom", direction: -1 };
    case "0":
      return { kind: "zoom", direction: 0 };
  }
  if (press.shiftKey) return null;
  switch (press.key.toLowerCase()) {
    case "r":
      return { kind: "reread" };
    case "q":
      return { kind: "quit" };
    case "a":
      return { kind: "select-document" };
  }
  return null;
}

/** What a key press asks the reader to do; none for keys it leaves to the page's parts. */
export function readerKeyAction(press: KeyPress): ReaderKeyAction | null {
  if (press.metaKey) return null;
  if (press.ctrlKey && !press.altKey) return withControl(press);
  if (press.ctrlKey || press.shiftKey) return null;
  if (press.altKey) {
    return /^[1-9]$/.test(press.key) ? { kind: "pick-tab", number: Number(press.key) } : null;
  }
  if (press.key === "F5") return { kind: "reread" };
  if (press.key === "F11") return { kind: "full-screen" };
  return null;
}
