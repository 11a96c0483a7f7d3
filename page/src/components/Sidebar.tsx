import type { DocumentTab, TocEntry } from "../logic/types";
import { Contents } from "./Contents";
import { FolderList } from "./FolderList";
import { SidebarEmpty } from "./SidebarEmpty";

interface SidebarProps {
  folderPath: string | null;
  folderFiles: string[];
  tabs: DocumentTab[];
  activeText: string;
  tocEntries: TocEntry[];
  separator: string;
  onOpenDocument: (path: string) => void;
  onSelectHeading: (line: number) => void;
}

export function Sidebar(props: SidebarProps) {
  const { folderPath, activeText, tocEntries } = props;
  let shown;
  if (folderPath) {
    // Once a folder is chosen it stays in view for the rest of the run.
    shown = (
      <FolderList
        folderPath={folderPath}
        folderFiles={props.folderFiles}
        tabs={props.tabs}
        separator={props.separator}
        onOpenDocument={props.onOpenDocument}
      />
    );
  } else if (activeText !== "" && tocEntries.length > 0) {
    shown = <Contents entries={tocEntries} onSelect={props.onSelectHeading} />;
  } else {
    shown = <SidebarEmpty message="Open a folder to browse" />;
  }
  return <div className="sidebar">{shown}</div>;
}
