// What the web process lends the page beyond the bridge: a way to say that a
// document's elements were let go, so that the script engine collects them
// half a second later instead of at its next full collection, which its own
// heap's growth times and the elements do not hasten. Elsewhere it is simply
// absent.

declare global {
  interface Window {
    __QUILLVIEW_ENGINE__?: { documentAbandoned?: () => void };
  }
}

export function reportAbandonedDocument(): void {
  if (typeof window === "undefined") return;
  window.__QUILLVIEW_ENGINE__?.documentAbandoned?.();
}
