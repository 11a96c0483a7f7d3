import { useContext } from "react";
import { CloseMenuContext } from "./menuContext";

interface MenuItemProps {
  label: string;
  hint?: string;
  action: () => void;
  disabled?: boolean;
}

export function MenuItem({ label, hint, action, disabled = false }: MenuItemProps) {
  const closeMenu = useContext(CloseMenuContext);
  const handleClick = () => {
    if (disabled) return;
    // The action may start a dialog; the dropdown goes without waiting for it.
    action();
    closeMenu();
  };
  return (
    <div className={disabled ? "menu-item disabled" : "menu-item"} onClick={handleClick}>
      <span>{label}</span>
      {hint !== undefined && <span className="menu-shortcut">{hint}</span>}
    </div>
  );
}
