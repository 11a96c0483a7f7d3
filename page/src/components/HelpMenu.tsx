import { MenuItem } from "./MenuItem";

interface HelpMenuProps {
  onHelp: () => void;
  onAbout: () => void;
}

// The Help menu's entries; the bar holds them in its dropdown.
export function HelpMenu({ onHelp, onAbout }: HelpMenuProps) {
  return (
    <>
      <MenuItem label="Help / Panduan" action={onHelp} />
      <MenuItem label="About quillview" action={onAbout} />
    </>
  );
}
