import type { RefObject } from "react";
import { FileMenu, type FileMenuActions } from "./FileMenu";
import { HelpMenu } from "./HelpMenu";
import { CloseMenuContext } from "./menuContext";

export type MenuName = "file" | "help";

interface MenuBarProps extends FileMenuActions {
  barRef: RefObject<HTMLDivElement>;
  openMenu: MenuName | null;
  onOpenMenuChange: (menu: MenuName | null) => void;
  recentFiles: string[];
  canCloseTab: boolean;
  separator: string;
  onHelp: () => void;
  onAbout: () => void;
}

const TRIGGERS: { menu: MenuName; label: string }[] = [
  { menu: "file", label: "File" },
  { menu: "help", label: "Help" },
];

export function MenuBar(props: MenuBarProps) {
  const { openMenu, onOpenMenuChange } = props;
  return (
    <div className="menubar" ref={props.barRef}>
      {TRIGGERS.map(({ menu, label }) => (
        <div
          key={menu}
          className={openMenu === menu ? "menu-trigger active" : "menu-trigger"}
          onClick={() => onOpenMenuChange(openMenu === menu ? null : menu)}
        >
          {label}
        </div>
      ))}
      <CloseMenuContext.Provider value={() => onOpenMenuChange(null)}>
        {openMenu === "file" && (
          <FileMenu
            recentFiles={props.recentFiles}
            canCloseTab={props.canCloseTab}
            separator={props.separator}
            onOpenFile={props.onOpenFile}
            onOpenFolder={props.onOpenFolder}
            onOpenRecent={props.onOpenRecent}
            onClearRecent={props.onClearRecent}
            onCloseTab={props.onCloseTab}
            onTheme={props.onTheme}
            onQuit={props.onQuit}
          />
        )}
        {openMenu === "help" && <HelpMenu onHelp={props.onHelp} onAbout={props.onAbout} />}
      </CloseMenuContext.Provider>
    </div>
  );
}
