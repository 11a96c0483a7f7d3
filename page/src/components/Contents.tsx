import type { TocEntry } from "../logic/types";

interface ContentsProps {
  entries: TocEntry[];
  onSelect: (line: number) => void;
}

export function Contents({ entries, onSelect }: ContentsProps) {
  return (
    <div className="toc">
      <div className="toc-label">Contents</div>
      <div className="toc-list">
        {entries.map((entry, index) => (
          <div
            // Entries may repeat both text and level, so only their place is unique.
            key={index}
            className={`toc-item toc-level-${entry.level}`}
            title={entry.text}
            onClick={() => onSelect(entry.line)}
          >
            {entry.text}
          </div>
        ))}
      </div>
    </div>
  );
}
