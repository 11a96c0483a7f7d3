import { useEffect } from "react";
import { reportAbandonedDocument } from "../host/engine";

// Every element of a rendered document is held by its script wrapper, so a
// document that leaves the screen (closed, switched away from, replaced) is
// garbage only for the engine's collector, which is told at once.
export function useReportAbandonedDocuments(shownText: string): void {
  useEffect(
    () => () => {
      if (shownText !== "") reportAbandonedDocument();
    },
    [shownText],
  );
}
