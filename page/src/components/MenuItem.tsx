import { useContext, useId, type KeyboardEvent } from "react";
import { CloseMenuContext } from "./menuContext";

interface MenuItemProps {
  label: string;
  hint?: string;
  action: () => void;
  disabled?: boolean;
  /** Given for one of a set of exclusive choices: whether it is the one in force. */
  checked?: boolean;
}

export function MenuItem({ label, hint, action, disabled = false, checked }: MenuItemProps) {
  const closeMenu = useContext(CloseMenuContext);
  const ids = useId();
  const activate = () => {
    if (disabled) return;
    // The action may start a dialog; the dropdown goes without waiting for it.
    action();
    closeMenu();
  };
  const handleKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    // The entry is the one pressed, so no other key handler (the find bar's Enter) takes it too.
    event.preventDefault();
    event.stopPropagation();
    activate();
  };
  return (
    <div
      className={disabled ? "menu-item disabled" : "menu-item"}
      role={checked === undefined ? "menuitem" : "menuitemradio"}
      aria-checked={checked}
      aria-disabled={disabled || undefined}
      // Named by the label alone; the hint is read after it, as the key that does the same.
      aria-labelledby={`${ids}-label`}
      aria-describedby={hint === undefined ? undefined : `${ids}-hint`}
      tabIndex={-1}
      onClick={activate}
      onKeyDown={handleKeyDown}
    >
      <span id={`${ids}-label`}>{label}</span>
      {hint !== undefined && (
        <span className="menu-shortcut" id={`${ids}-hint`}>
          {hint}
        </span>
      )}
    </div>
  );
}
