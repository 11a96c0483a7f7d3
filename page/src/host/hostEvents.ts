import { invoke } from "./bridge";

// What the host tells the page of its own accord: documents handed over from outside (the
// command line, another start of the program, a drop), a dropped folder, a document changed on
// disk, and the context menu's Select All.
export type HostEvent =
  { open: string } | { folder: string } | { changed: string } | { select_document: true };

/** The next events; the call waits at the host until there is at least one. */
export function takeHostEvents(): Promise<HostEvent[]> {
  return invoke<HostEvent[]>("take_host_events");
}

/** Tells the host which documents are open, in tab order: only those are watched. */
export function watchDocuments(paths: string[]): Promise<void> {
  return invoke<void>("watch_documents", { paths });
}

/** Has the host tell, on its error stream, that a document handed to the page cannot be read. */
export function reportOpenFailure(path: string, error: unknown): Promise<void> {
  return invoke<void>("report_open_failure", { path, error: String(error) });
}
