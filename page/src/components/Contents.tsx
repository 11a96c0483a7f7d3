import { useCallback } from "react";
import { useListWindow } from "../hooks/useListWindow";
import { ListGap } from "./ListGap";
import type { TocEntry } from "../logic/types";
import { activateByKey } from "./activateByKey";

interface ContentsProps {
  entries: TocEntry[];
  onSelect: (line: number) => void;
}

// A long document has thousands of headings: only the entries near the
// sidebar's view are in the page, so switching to it or changing the theme
// does not restyle them all. Each level has its own height.
export function Contents({ entries, onSelect }: ContentsProps) {
  const levelOf = useCallback((row: number) => String(entries[row].level), [entries]);
  const { listRef, parts, focusHandlers } = useListWindow<HTMLDivElement>(
    "contents",
    entries.length,
    levelOf,
  );
  return (
    <div className="toc">
      <div className="toc-label">Contents</div>
      <div className="toc-list" ref={listRef} {...focusHandlers} role="list">
        {parts.map((part, index) => {
          if ("gap" in part) {
            return <ListGap key={`gap-${index}`} className="toc-gap" height={part.height} />;
          }
          const entry = entries[part.row];
          return (
            <div
              // Entries may repeat both text and level, so only their place is unique.
              key={part.row}
              className={`toc-item toc-level-${entry.level}`}
              data-part=""
              data-row={part.row}
              title={entry.text}
              role="listitem"
              aria-level={entry.level}
              // Only the entries near the view are in the page; each tells its place in the whole.
              aria-setsize={entries.length}
              aria-posinset={part.row + 1}
              tabIndex={0}
              onClick={() => onSelect(entry.line)}
              onKeyDown={activateByKey(() => onSelect(entry.line))}
            >
              {entry.text}
            </div>
          );
        })}
      </div>
    </div>
  );
}
