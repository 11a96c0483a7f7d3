// What the web process lends the page beyond the bridge: a way to say that a
// document's elements were let go, so that the script engine collects them
// half a second later instead of at its next full collection, which its own
// heap's growth times and the elements do not hasten; and a way to say that
// nothing is open any more, so that the engine also drops its caches and
// compiled code. Elsewhere it is simply absent.

declare global {
  interface Window {
    __QUILLVIEW_ENGINE__?: { documentAbandoned?: () => void; nothingOpen?: () => void };
  }
}

type EngineHint = NonNullable<Window["__QUILLVIEW_ENGINE__"]>;

function tellEngine(report: keyof EngineHint): void {
  if (typeof window === "undefined") return;
  window.__QUILLVIEW_ENGINE__?.[report]?.();
}

export const reportAbandonedDocument = (): void => tellEngine("documentAbandoned");
export const reportNothingOpen = (): void => tellEngine("nothingOpen");
