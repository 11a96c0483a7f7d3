import { useEffect, useRef } from "react";
import { reportOpenFailure, takeHostEvents, type HostEvent } from "../host/hostEvents";
import { useLatest } from "./useLatest";
import { runDetached } from "./runDetached";

export interface HostEventActions {
  openDocument: (path: string) => Promise<void>;
  rereadDocument: (path: string) => Promise<void>;
  listFolder: (path: string) => void;
  selectDocumentText: () => void;
}

/**
 * Takes the host's events for the page's whole life, once `ready` (the welcome document has
 * opened or failed to) so that documents from outside open after it. Each event is done before
 * the next, so documents open in the order they were named and the last one is active. The host
 * ends the loop by refusing the call (another page took its place).
 */
export function useHostEvents(ready: boolean, actions: HostEventActions): void {
  const latest = useLatest(actions);
  const started = useRef(false);
  useEffect(() => {
    if (!ready || started.current) return;
    started.current = true;
    const apply = async (event: HostEvent) => {
      const act = latest.current;
      if ("open" in event) {
        await act.openDocument(event.open).catch((error) => reportOpenFailure(event.open, error));
      } else if ("changed" in event) {
        await act.rereadDocument(event.changed).catch(() => undefined);
      } else if ("folder" in event) {
        act.listFolder(event.folder);
      } else if ("select_document" in event) {
        act.selectDocumentText();
      }
    };
    const loop = async () => {
      for (;;) {
        for (const event of await takeHostEvents()) await apply(event).catch(() => undefined);
      }
    };
    runDetached(loop());
  }, [ready, latest]);
}
