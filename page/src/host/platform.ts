// Facts about the host system that the host tells the page before any of
// the page's scripts run.

declare global {
  interface Window {
    __QUILLVIEW_HOST__?: { separator?: string };
  }
}

export function pathSeparator(): string {
  const separator =
    typeof window === "undefined" ? undefined : window.__QUILLVIEW_HOST__?.separator;
  return separator && separator.length === 1 ? separator : "/";
}
