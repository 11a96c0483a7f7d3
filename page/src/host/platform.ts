// Facts about the host system that the host tells the page before any of
// the page's scripts run.

declare global {
  interface Window {
    __QUILLVIEW_HOST__?: { separator?: string; processors?: number };
  }
}

function hostFacts() {
  return typeof window === "undefined" ? undefined : window.__QUILLVIEW_HOST__;
}

export function pathSeparator(): string {
  const separator = hostFacts()?.separator;
  return separator && separator.length === 1 ? separator : "/";
}

/**
 * How many processors the program may use. The web view's own count says
 * only 4 or 8, whatever the machine has, so the host's count comes first.
 */
export function usableProcessors(): number {
  const processors = hostFacts()?.processors;
  if (Number.isInteger(processors) && processors! > 0) return processors!;
  return globalThis.navigator?.hardwareConcurrency || 1;
}
