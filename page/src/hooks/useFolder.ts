import { useCallback, useState } from "react";
import { invoke } from "../host/bridge";
import { open } from "../host/dialog";
import { runDetached } from "./runDetached";

export function useFolder() {
  const [folderPath, setFolderPath] = useState<string | null>(null);
  const [folderFiles, setFolderFiles] = useState<string[]>([]);

  // The label changes at once; the entries follow when the listing arrives, and the last
  // listing to arrive stands.
  const listFolder = useCallback((path: string) => {
    setFolderPath(path);
    runDetached(invoke<string[]>("get_file_list", { path }).then(setFolderFiles));
  }, []);

  const openFolder = useCallback(() => {
    const flow = open({ directory: true }).then((chosen) => {
      if (chosen) listFolder(chosen);
    });
    runDetached(flow);
  }, [listFolder]);

  return { folderPath, folderFiles, openFolder, listFolder };
}
