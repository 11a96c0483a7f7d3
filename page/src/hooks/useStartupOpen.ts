import { useEffect, useRef } from "react";
import { invoke } from "../host/bridge";
import { runDetached } from "./runDetached";

// Opens the welcome document once per page life, even when effects run twice in strict mode.
export function useStartupOpen(openDocument: (path: string) => Promise<void>): void {
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    runDetached(invoke<string>("get_sample_path").then(openDocument));
  }, [openDocument]);
}
