import { useEffect, useRef, type FocusEvent, type KeyboardEvent, type MouseEvent } from "react";
import { listMoveForKey, movedIndex } from "../logic/listKeys";
import type { DocumentTab } from "../logic/types";
import { focusIsLost } from "../hooks/focus";
import { useTabStrip } from "../hooks/useTabStrip";

interface TabBarProps {
  tabs: DocumentTab[];
  activeIndex: number | null;
  /** Makes a tab active; the focus stays where it is. */
  onActivate: (index: number) => void;
  /** Makes a tab active and takes the reader into its document. */
  onPick: (index: number) => void;
  onClose: (index: number) => void;
}

export function TabBar({ tabs, activeIndex, onActivate, onPick, onClose }: TabBarProps) {
  const { strip, onWheel } = useTabStrip(activeIndex, tabs);
  // The tab that last had the focus: when it goes with its tab, the focus stays in the row.
  const focusedTab = useRef<HTMLElement | null>(null);

  const tabElement = (index: number) =>
    strip.current?.querySelectorAll<HTMLElement>(':scope > .tab > [role="tab"]')[index];

  useEffect(() => {
    const last = focusedTab.current;
    if (!last || last.isConnected || !focusIsLost()) return;
    focusedTab.current = null;
    if (activeIndex !== null) tabElement(activeIndex)?.focus();
  }, [tabs, activeIndex]);

  const handleFocus = (event: FocusEvent) => {
    focusedTab.current = (event.target as HTMLElement).closest<HTMLElement>('[role="tab"]');
  };
  const handleBlur = (event: FocusEvent) => {
    const to = event.relatedTarget;
    if (to instanceof Node && !event.currentTarget.contains(to)) focusedTab.current = null;
  };

  const handleKeyDown = (event: KeyboardEvent, index: number) => {
    if (event.target !== event.currentTarget) return;
    const move = listMoveForKey(event.key, "horizontal");
    if (move) {
      const next = movedIndex(index, tabs.length, move);
      if (next === null) return;
      onActivate(next);
      tabElement(next)?.focus();
    } else if (event.key === "Delete") {
      onClose(index);
    } else if (event.key === "Enter" || event.key === " ") {
      onPick(index);
    } else {
      return;
    }
    event.preventDefault();
  };

  return (
    <div
      className="tab-bar"
      ref={strip}
      onWheel={onWheel}
      role="tablist"
      aria-label="Open documents"
      onFocus={handleFocus}
      onBlur={handleBlur}
    >
      {tabs.map((tab, index) => {
        const active = index === activeIndex;
        return (
          // The label is the tab itself to assistive technology: a tab's own content is read as
          // one name, so the close button beside it stays a control of its own.
          <div
            key={tab.path}
            className={active ? "tab active" : "tab"}
            role="presentation"
            onClick={() => onPick(index)}
          >
            <span
              role="tab"
              aria-selected={active}
              // The row is one stop in the Tab order, at the active tab; the arrows move along it.
              tabIndex={active ? 0 : -1}
              onKeyDown={(event) => handleKeyDown(event, index)}
            >
              {tab.name}
            </span>
            <button
              className="tab-close"
              aria-label={`Close ${tab.name}`}
              // Delete on the tab closes it by keyboard; the button is for the pointer.
              tabIndex={-1}
              onClick={(event: MouseEvent) => {
                // Closing an inactive tab must not make it active on the way out.
                event.stopPropagation();
                onClose(index);
              }}
            >
              ×
            </button>
          </div>
        );
      })}
    </div>
  );
}
