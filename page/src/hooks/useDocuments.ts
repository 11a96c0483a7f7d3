import { useCallback, useEffect, useRef, useState } from "react";
import { invoke } from "../host/bridge";
import { open } from "../host/dialog";
import { pathSeparator } from "../host/platform";
import { tabLabel } from "../logic/labels";
import { addRecentFile, readRecentFiles, writeRecentFiles } from "../logic/recentFiles";
import {
  applyOpenedDocument,
  closeTabAt,
  replaceContentAt,
  replaceContentOf,
  type TabsState,
} from "../logic/tabs";
import { runDetached } from "./runDetached";
import { useLatest } from "./useLatest";

const MARKDOWN_FILTER = { name: "Markdown", extensions: ["md", "MD", "markdown", "MARKDOWN"] };

function readDocument(path: string): Promise<string> {
  return invoke<string>("read_md_file", { path });
}

// Tabs and the active index change together, so they live in one state value and every change
// is applied to the latest value: answers of overlapping opens land on each other's results.
// `onOpened` runs after each document that opens or refreshes, once its tab is active.
export function useDocuments(onOpened: () => void = () => undefined) {
  const latestOnOpened = useLatest(onOpened);
  const [documents, setDocuments] = useState<TabsState>({ tabs: [], activeIndex: null });
  const [recentFiles, setRecentFiles] = useState<string[]>(() => readRecentFiles());

  const openDocument = useCallback(
    async (path: string): Promise<void> => {
      const content = await readDocument(path);
      const name = tabLabel(path, pathSeparator());
      addRecentFile(path);
      setRecentFiles(readRecentFiles());
      setDocuments((latest) => applyOpenedDocument(latest.tabs, path, name, content));
      latestOnOpened.current();
    },
    [latestOnOpened],
  );

  /**
   * Reads an open document again and shows its new text in its own tab, which stays where it is
   * and is not made active. `beforeChange` runs just before a new text is shown. A failed read
   * (the file was deleted) keeps the last text.
   */
  const rereadDocument = useCallback(
    async (path: string, beforeChange?: (path: string, content: string) => void): Promise<void> => {
      const content = await readDocument(path);
      beforeChange?.(path, content);
      setDocuments((latest) => {
        const tabs = replaceContentOf(latest.tabs, path, content);
        return tabs === latest.tabs ? latest : { ...latest, tabs };
      });
    },
    [],
  );

  const openFile = useCallback(() => {
    const flow = open({ multiple: false, filters: [MARKDOWN_FILTER] }).then((chosen) => {
      if (chosen) runDetached(openDocument(chosen));
    });
    runDetached(flow);
  }, [openDocument]);

  const closeTab = useCallback((index: number) => {
    setDocuments((latest) => closeTabAt(latest.tabs, latest.activeIndex, index));
  }, []);

  const activateTab = useCallback((index: number) => {
    setDocuments((latest) => ({ ...latest, activeIndex: index }));
  }, []);

  const clearRecentFiles = useCallback(() => {
    writeRecentFiles([]);
    setRecentFiles([]);
  }, []);

  useRereadEmptyDocument(documents, setDocuments);

  return {
    tabs: documents.tabs,
    activeIndex: documents.activeIndex,
    recentFiles,
    openDocument,
    rereadDocument,
    openFile,
    closeTab,
    activateTab,
    clearRecentFiles,
  };
}

// A document that was empty when read may have been written since: whenever its tab becomes
// active it is read again. Documents with text are never re-read.
function useRereadEmptyDocument(
  documents: TabsState,
  setDocuments: (update: (latest: TabsState) => TabsState) => void,
): void {
  const previousActiveIndex = useRef<number | null>(null);
  useEffect(() => {
    const { tabs, activeIndex } = documents;
    if (activeIndex !== null && activeIndex !== previousActiveIndex.current) {
      const tab = tabs[activeIndex];
      if (tab && tab.content === "") {
        const reread = readDocument(tab.path).then((content) =>
          setDocuments((latest) => ({
            ...latest,
            tabs: replaceContentAt(latest.tabs, activeIndex, content),
          })),
        );
        runDetached(reread);
      }
    }
    previousActiveIndex.current = activeIndex;
  }, [documents, setDocuments]);
}
