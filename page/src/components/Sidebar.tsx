import { lastComponent } from "../logic/labels";
import type { DocumentTab, TocEntry } from "../logic/types";
import { Contents } from "./Contents";
import { FolderList } from "./FolderList";
import { SidebarEmpty } from "./SidebarEmpty";

interface SidebarProps {
  folderPath: string | null;
  folderFiles: string[];
  tabs: DocumentTab[];
  activePath: string | null;
  activeText: string;
  tocEntries: TocEntry[];
  separator: string;
  onOpenDocument: (path: string) => void;
  onSelectHeading: (line: number) => void;
}

export function Sidebar(props: SidebarProps) {
  const { folderPath, activeText, tocEntries } = props;
  let shown;
  // The landmark's name is what its caption says, in the caption's own letter case.
  let name: string | undefined;
  if (folderPath) {
    // Once a folder is chosen it stays in view for the rest of the run.
    name = lastComponent(folderPath, props.separator) || folderPath;
    shown = (
      <FolderList
        folderPath={folderPath}
        folderFiles={props.folderFiles}
        tabs={props.tabs}
        activePath={props.activePath}
        separator={props.separator}
        onOpenDocument={props.onOpenDocument}
      />
    );
  } else if (activeText !== "" && tocEntries.length > 0) {
    name = "Contents";
    shown = <Contents entries={tocEntries} onSelect={props.onSelectHeading} />;
  } else {
    shown = <SidebarEmpty message="Open a folder to browse" />;
  }
  return (
    <div className="sidebar" role="navigation" aria-label={name}>
      {shown}
    </div>
  );
}
