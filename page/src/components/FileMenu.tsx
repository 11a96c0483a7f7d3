import { lastComponent } from "../logic/labels";
import type { ThemeName } from "../logic/types";
import { MenuItem } from "./MenuItem";

export interface FileMenuActions {
  onOpenFile: () => void;
  onOpenFolder: () => void;
  onOpenRecent: (path: string) => void;
  onClearRecent: () => void;
  onCloseTab: () => void;
  onTheme: (theme: ThemeName) => void;
  onQuit: () => void;
}

interface FileMenuProps extends FileMenuActions {
  recentFiles: string[];
  canCloseTab: boolean;
  separator: string;
}

const THEME_ENTRIES: { theme: ThemeName; label: string }[] = [
  { theme: "dark", label: "🌙 Dark" },
  { theme: "light", label: "☀️ Light" },
  { theme: "warm", label: "📖 Warm" },
];

export function FileMenu(props: FileMenuProps) {
  const { recentFiles } = props;
  return (
    <div className="menu-dropdown">
      <MenuItem label="Open File" hint="Ctrl+O" action={props.onOpenFile} />
      <MenuItem label="Open Folder" hint="Ctrl+K" action={props.onOpenFolder} />
      <div className="menu-separator" />
      <div className="menu-label">Recent Files</div>
      {recentFiles.length === 0 && <div className="menu-item disabled">(empty)</div>}
      {recentFiles.map((path, index) => (
        <MenuItem
          // A stored list may repeat a path, so the place keeps keys unique.
          key={`${index}:${path}`}
          label={lastComponent(path, props.separator)}
          action={() => props.onOpenRecent(path)}
        />
      ))}
      {recentFiles.length > 0 && <div className="menu-separator" />}
      <MenuItem label="Clear Recent Files" action={props.onClearRecent} />
      <div className="menu-separator" />
      <MenuItem
        label="Close Tab"
        hint="Ctrl+W"
        action={props.onCloseTab}
        disabled={!props.canCloseTab}
      />
      <div className="menu-separator" />
      <div className="menu-label">Theme</div>
      {THEME_ENTRIES.map(({ theme, label }) => (
        <MenuItem key={theme} label={label} action={() => props.onTheme(theme)} />
      ))}
      <div className="menu-separator" />
      <MenuItem label="Quit" hint="Alt+F4" action={props.onQuit} />
    </div>
  );
}
