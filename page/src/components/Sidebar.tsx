import { useId } from "react";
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
  const labelId = useId();
  let shown;
  let named = true;
  if (folderPath) {
    // Once a folder is chosen it stays in view for the rest of the run.
    shown = (
      <FolderList
        labelId={labelId}
        folderPath={folderPath}
        folderFiles={props.folderFiles}
        tabs={props.tabs}
        activePath={props.activePath}
        separator={props.separator}
        onOpenDocument={props.onOpenDocument}
      />
    );
  } else if (activeText !== "" && tocEntries.length > 0) {
    shown = <Contents labelId={labelId} entries={tocEntries} onSelect={props.onSelectHeading} />;
  } else {
    shown = <SidebarEmpty message="Open a folder to browse" />;
    named = false;
  }
  // A landmark named by the caption of what it shows: the contents or the folder.
  return (
    <div className="sidebar" role="navigation" aria-labelledby={named ? labelId : undefined}>
      {shown}
    </div>
  );
}
