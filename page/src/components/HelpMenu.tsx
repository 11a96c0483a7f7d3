import { MenuItem } from "./MenuItem";

interface HelpMenuProps {
  onHelp: () => void;
  onAbout: () => void;
}

export function HelpMenu({ onHelp, onAbout }: HelpMenuProps) {
  return (
    <div className="menu-dropdown">
      <MenuItem label="Help / Panduan" action={onHelp} />
      <MenuItem label="About quillview" action={onAbout} />
    </div>
  );
}
