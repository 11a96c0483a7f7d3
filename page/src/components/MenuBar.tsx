import {
  useEffect,
  useId,
  useRef,
  type FocusEvent,
  type KeyboardEvent,
  type RefObject,
} from "react";
import { listMoveForKey, movedIndex, type ListMove } from "../logic/listKeys";
import { menuShortcut } from "../logic/menuKeys";
import type { MenuName } from "../logic/types";
import { focusInPlace } from "../hooks/focus";
import { useWindowKeydown } from "../hooks/useWindowKeydown";
import { FileMenu, type FileMenuActions } from "./FileMenu";
import { HelpMenu } from "./HelpMenu";
import { CloseMenuContext } from "./menuContext";

interface MenuBarProps extends FileMenuActions {
  barRef: RefObject<HTMLDivElement>;
  openMenu: MenuName | null;
  onOpenMenuChange: (menu: MenuName | null) => void;
  recentFiles: string[];
  canCloseTab: boolean;
  separator: string;
  theme: string;
  /** A dialog covers the bar: its keys then do nothing. */
  covered: boolean;
  onHelp: () => void;
  onAbout: () => void;
}

const TRIGGERS: { menu: MenuName; label: string }[] = [
  { menu: "file", label: "File" },
  { menu: "help", label: "Help" },
];
const MENUS = TRIGGERS.map(({ menu }) => menu);

const ENTRY_SELECTOR = '.menu-dropdown > [role^="menuitem"]';

function focusEntry(bar: HTMLElement | null, move: ListMove, from?: Element) {
  const entries = [...(bar?.querySelectorAll<HTMLElement>(ENTRY_SELECTOR) ?? [])];
  const index = movedIndex(from ? entries.indexOf(from as HTMLElement) : -1, entries.length, move);
  if (index !== null) entries[index].focus();
}

export function MenuBar(props: MenuBarProps) {
  const { barRef, openMenu, onOpenMenuChange } = props;
  const ids = useId();
  const triggerId = (menu: MenuName) => `${ids}-${menu}`;
  // Where the focus was before it entered the bar; it goes back there when a menu closes.
  const returnFocus = useRef<HTMLElement | null>(null);
  // Which entry takes the focus once a menu opened from the keyboard is drawn.
  const entryOnOpen = useRef<ListMove | null>(null);

  useEffect(() => {
    const move = entryOnOpen.current;
    entryOnOpen.current = null;
    if (openMenu !== null && move !== null) focusEntry(barRef.current, move);
  }, [openMenu, barRef]);

  const openFromKeys = (menu: MenuName, move: ListMove) => {
    if (menu === openMenu) {
      focusEntry(barRef.current, move);
    } else {
      entryOnOpen.current = move;
      onOpenMenuChange(menu);
    }
  };

  const closeMenu = () => {
    onOpenMenuChange(null);
    const target = returnFocus.current;
    returnFocus.current = null;
    if (target?.isConnected) focusInPlace(target);
  };

  useWindowKeydown((event) => {
    if (props.covered) return;
    const shortcut = menuShortcut(event);
    if (shortcut === null) return;
    event.preventDefault();
    if (shortcut === "help") {
      onOpenMenuChange(null);
      props.onHelp();
    } else if (shortcut.toggles && openMenu !== null) {
      closeMenu();
    } else {
      openFromKeys(shortcut.menu, "first");
    }
  });

  const handleFocus = (event: FocusEvent) => {
    const from = event.relatedTarget;
    if (!(from instanceof HTMLElement) || !event.currentTarget.contains(from)) {
      returnFocus.current = from instanceof HTMLElement ? from : null;
    }
  };

  const handleKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const target = event.target as HTMLElement;
    const onTrigger = MENUS.find((menu) => target.id === triggerId(menu));
    const inDropdown = target.closest(".menu-dropdown") !== null;
    // The menu the key is pressed in: the focused trigger's, or the open one.
    const menu = onTrigger ?? (inDropdown ? openMenu : null);
    if (!menu) return;
    const focusTrigger = (which: MenuName) => document.getElementById(triggerId(which))?.focus();
    const neighbour = (move: ListMove) =>
      MENUS[movedIndex(MENUS.indexOf(menu), MENUS.length, move) ?? 0];

    const across = listMoveForKey(event.key, "horizontal");
    const along = listMoveForKey(event.key, "vertical");
    if (event.key === "Escape") {
      closeMenu();
    } else if (event.key === "Tab") {
      // The focus leaves the bar from the trigger, as the Tab order has it.
      onOpenMenuChange(null);
      focusTrigger(menu);
      return;
    } else if (across === "next" || across === "previous") {
      // With a menu open, the neighbouring menu opens in its place.
      if (openMenu !== null) openFromKeys(neighbour(across), "first");
      else focusTrigger(neighbour(across));
    } else if (onTrigger && across) {
      focusTrigger(neighbour(across));
    } else if (onTrigger && (event.key === "Enter" || event.key === " " || along === "next")) {
      openFromKeys(menu, "first");
    } else if (onTrigger && along === "previous") {
      openFromKeys(menu, "last");
    } else if (inDropdown && along) {
      focusEntry(barRef.current, along, target);
    } else {
      return;
    }
    // Handled here: the keys do not also scroll the document or step the find bar.
    event.preventDefault();
    event.stopPropagation();
  };

  return (
    <div
      className="menubar"
      ref={barRef}
      role="menubar"
      onFocus={handleFocus}
      onKeyDown={handleKeyDown}
    >
      {TRIGGERS.map(({ menu, label }) => (
        <div
          key={menu}
          id={triggerId(menu)}
          className={openMenu === menu ? "menu-trigger active" : "menu-trigger"}
          role="menuitem"
          aria-haspopup="menu"
          aria-expanded={openMenu === menu}
          // One stop in the Tab order for the whole bar: the open menu's trigger, else File.
          tabIndex={menu === (openMenu ?? MENUS[0]) ? 0 : -1}
          onClick={() => onOpenMenuChange(openMenu === menu ? null : menu)}
        >
          {label}
        </div>
      ))}
      <CloseMenuContext.Provider value={closeMenu}>
        {openMenu !== null && (
          <div
            className="menu-dropdown"
            role="menu"
            aria-labelledby={triggerId(openMenu)}
            // Focusable, so that a press on a caption or separator keeps the keys in the menu.
            tabIndex={-1}
          >
            {openMenu === "file" ? (
              <FileMenu
                recentFiles={props.recentFiles}
                canCloseTab={props.canCloseTab}
                separator={props.separator}
                theme={props.theme}
                onOpenFile={props.onOpenFile}
                onOpenFolder={props.onOpenFolder}
                onOpenRecent={props.onOpenRecent}
                onClearRecent={props.onClearRecent}
                onCloseTab={props.onCloseTab}
                onTheme={props.onTheme}
                onQuit={props.onQuit}
              />
            ) : (
              <HelpMenu onHelp={props.onHelp} onAbout={props.onAbout} />
            )}
          </div>
        )}
      </CloseMenuContext.Provider>
    </div>
  );
}
