import { useCallback, useState } from "react";
import { invoke } from "../host/bridge";
import { open } from "../host/dialog";
import { runDetached } from "./runDetached";

export function useFolder() {
  const [folderPath, setFolderPath] = useState<string | null>(null);
  const [folderFiles, setFolderFiles] = useState<string[]>([]);

  const openFolder = useCallback(() => {
    const flow = open({ directory: true }).then(async (chosen) => {
      if (!chosen) return;
      // The label changes at once; the entries follow when the listing arrives, and the
      // last listing to arrive stands.
      setFolderPath(chosen);
      setFolderFiles(await invoke<string[]>("get_file_list", { path: chosen }));
    });
    runDetached(flow);
  }, []);

  return { folderPath, folderFiles, openFolder };
}
