import { useMemo } from "react";
import { useListWindow } from "../hooks/useListWindow";
import { ListGap } from "./ListGap";
import { lastComponent } from "../logic/labels";
import type { DocumentTab } from "../logic/types";
import { activateByKey } from "./activateByKey";
import { SidebarEmpty } from "./SidebarEmpty";

interface FolderListProps {
  folderPath: string;
  folderFiles: string[];
  tabs: DocumentTab[];
  activePath: string | null;
  separator: string;
  onOpenDocument: (path: string) => void;
}

// A folder may hold many thousands of documents: only the entries near the
// sidebar's view are in the page, the others stand as gaps of their height.
export function FolderList({
  folderPath,
  folderFiles,
  tabs,
  activePath,
  separator,
  onOpenDocument,
}: FolderListProps) {
  const openPaths = useMemo(() => new Set(tabs.map((tab) => tab.path)), [tabs]);
  const { listRef, parts, focusHandlers } = useListWindow<HTMLDivElement>(
    "folder",
    folderFiles.length,
  );
  return (
    <div className="file-list" ref={listRef} {...focusHandlers}>
      <div className="folder-label">{lastComponent(folderPath, separator)}</div>
      {folderFiles.length === 0 && <SidebarEmpty message="No .md files found" />}
      {parts.map((part, index) => {
        if ("gap" in part) {
          return <ListGap key={`gap-${index}`} className="file-list-gap" height={part.height} />;
        }
        const path = folderFiles[part.row];
        return (
          <div
            key={path}
            className={openPaths.has(path) ? "file-item opened" : "file-item"}
            data-part=""
            data-row={part.row}
            role="link"
            aria-current={path === activePath ? "page" : undefined}
            tabIndex={0}
            onClick={() => onOpenDocument(path)}
            onKeyDown={activateByKey(() => onOpenDocument(path))}
          >
            <span className="file-icon" aria-hidden="true">
              📝
            </span>
            {lastComponent(path, separator)}
          </div>
        );
      })}
    </div>
  );
}
