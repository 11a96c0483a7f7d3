import { useEffect, useMemo } from "react";
import { watchDocuments } from "../host/hostEvents";
import type { DocumentTab } from "../logic/types";
import { runDetached } from "./runDetached";

/** Keeps the host watching exactly the open documents: a closed tab's file is no longer watched. */
export function useWatchOpenDocuments(tabs: DocumentTab[]): void {
  // A change of text alone must not send the list again.
  const paths = useMemo(() => JSON.stringify(tabs.map((tab) => tab.path)), [tabs]);
  useEffect(() => {
    runDetached(watchDocuments(JSON.parse(paths) as string[]));
  }, [paths]);
}
