import { useEffect, useRef, useState } from "react";
import { invoke } from "../host/bridge";

/**
 * Opens the welcome document once per page life, even when effects run twice in strict mode.
 * Answers whether that open has ended, well or not: documents from outside open after it.
 */
export function useStartupOpen(openDocument: (path: string) => Promise<void>): boolean {
  const started = useRef(false);
  const [settled, setSettled] = useState(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    invoke<string>("get_sample_path")
      .then(openDocument)
      .catch(() => undefined)
      .finally(() => setSettled(true));
  }, [openDocument]);
  return settled;
}
