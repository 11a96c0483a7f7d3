import { useEffect, useRef } from "react";
import { reportNothingOpen } from "../host/engine";
import { releaseIdleRenderWorkers } from "../markdown/large/workers";

// Once the last tab is closed, nothing the reader keeps warm is worth its
// memory: the idle renderers go (the next document's view starts them again)
// and the engine may drop its caches and compiled code. A reader that has
// shown nothing yet has nothing to give back.
export function useReleaseWhenNothingOpen(nothingOpen: boolean): void {
  const hadDocuments = useRef(false);
  useEffect(() => {
    if (!nothingOpen) {
      hadDocuments.current = true;
    } else if (hadDocuments.current) {
      releaseIdleRenderWorkers();
      reportNothingOpen();
    }
  }, [nothingOpen]);
}
