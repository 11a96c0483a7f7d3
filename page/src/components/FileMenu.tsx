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
  theme: string;
}

const THEME_ENTRIES: { theme: ThemeName; label: string }[] = [
  { theme: "dark", label: "🌙 Dark" },
  { theme: "light", label: "☀️ Light" },
  { theme: "warm", label: "📖 Warm" },
];

function Separator() {
  return <div className="menu-separator" role="separator" />;
}

// A caption names the entries below it; it is read in passing, not stopped at.
function Caption({ text }: { text: string }) {
  return (
    <div className="menu-label" role="presentation">
      {text}
    </div>
  );
}

// The File menu's entries; the bar holds them in its dropdown.
export function FileMenu(props: FileMenuProps) {
  const { recentFiles } = props;
  return (
    <>
      <MenuItem label="Open File" hint="Ctrl+O" action={props.onOpenFile} />
      <MenuItem label="Open Folder" hint="Ctrl+K" action={props.onOpenFolder} />
      <Separator />
      <Caption text="Recent Files" />
      {recentFiles.length === 0 && (
        <div className="menu-item disabled" role="menuitem" aria-disabled tabIndex={-1}>
          (empty)
        </div>
      )}
      {recentFiles.map((path, index) => (
        <MenuItem
          // A stored list may repeat a path, so the place keeps keys unique.
          key={`${index}:${path}`}
          label={lastComponent(path, props.separator)}
          action={() => props.onOpenRecent(path)}
        />
      ))}
      {recentFiles.length > 0 && <Separator />}
      <MenuItem label="Clear Recent Files" action={props.onClearRecent} />
      <Separator />
      <MenuItem
        label="Close Tab"
        hint="Ctrl+W"
        action={props.onCloseTab}
        disabled={!props.canCloseTab}
      />
      <Separator />
      <Caption text="Theme" />
      {THEME_ENTRIES.map(({ theme, label }) => (
        <MenuItem
          key={theme}
          label={label}
          action={() => props.onTheme(theme)}
          checked={props.theme === theme}
        />
      ))}
      <Separator />
      <MenuItem label="Quit" hint="Alt+F4" action={props.onQuit} />
    </>
  );
}
