import { useMemo } from "react";
import { lastComponent } from "../logic/labels";
import type { DocumentTab } from "../logic/types";
import { SidebarEmpty } from "./SidebarEmpty";

interface FolderListProps {
  folderPath: string;
  folderFiles: string[];
  tabs: DocumentTab[];
  separator: string;
  onOpenDocument: (path: string) => void;
}

export function FolderList({
  folderPath,
  folderFiles,
  tabs,
  separator,
  onOpenDocument,
}: FolderListProps) {
  const openPaths = useMemo(() => new Set(tabs.map((tab) => tab.path)), [tabs]);
  return (
    <div className="file-list">
      <div className="folder-label">{lastComponent(folderPath, separator)}</div>
      {folderFiles.length === 0 && <SidebarEmpty message="No .md files found" />}
      {folderFiles.map((path) => (
        <div
          key={path}
          className={openPaths.has(path) ? "file-item opened" : "file-item"}
          onClick={() => onOpenDocument(path)}
        >
          <span className="file-icon">📝</span>
          {lastComponent(path, separator)}
        </div>
      ))}
    </div>
  );
}
