import { useWindowKeydown } from "./useWindowKeydown";

interface ShortcutActions {
  openFile: () => void;
  openFolder: () => void;
  closeActiveTab: () => void;
}

// The keys that the File menu and the Help dialog name next to their entries.
export function useAppShortcuts(actions: ShortcutActions): void {
  useWindowKeydown((event) => {
    if (!event.ctrlKey || event.altKey || event.metaKey) return;
    const action =
      event.key === "o"
        ? actions.openFile
        : event.key === "k"
          ? actions.openFolder
          : event.key === "w"
            ? actions.closeActiveTab
            : undefined;
    if (!action) return;
    event.preventDefault();
    action();
  });
}
