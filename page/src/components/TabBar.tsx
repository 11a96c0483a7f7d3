import type { MouseEvent } from "react";
import type { DocumentTab } from "../logic/types";
import { useTabStrip } from "../hooks/useTabStrip";

interface TabBarProps {
  tabs: DocumentTab[];
  activeIndex: number | null;
  onActivate: (index: number) => void;
  onClose: (index: number) => void;
}

export function TabBar({ tabs, activeIndex, onActivate, onClose }: TabBarProps) {
  const { strip, onWheel } = useTabStrip(activeIndex, tabs);
  return (
    <div className="tab-bar" ref={strip} onWheel={onWheel}>
      {tabs.map((tab, index) => (
        <div
          key={tab.path}
          className={index === activeIndex ? "tab active" : "tab"}
          onClick={() => onActivate(index)}
        >
          <span>{tab.name}</span>
          <button
            className="tab-close"
            onClick={(event: MouseEvent) => {
              // Closing an inactive tab must not make it active on the way out.
              event.stopPropagation();
              onClose(index);
            }}
          >
            ×
          </button>
        </div>
      ))}
    </div>
  );
}
