import type { MouseEvent } from "react";
import type { DocumentTab } from "../logic/types";

interface TabBarProps {
  tabs: DocumentTab[];
  activeIndex: number | null;
  onActivate: (index: number) => void;
  onClose: (index: number) => void;
}

export function TabBar({ tabs, activeIndex, onActivate, onClose }: TabBarProps) {
  return (
    <div className="tab-bar">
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
