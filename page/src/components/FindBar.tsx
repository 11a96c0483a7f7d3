import type { ChangeEvent, KeyboardEvent, RefObject } from "react";

interface FindBarProps {
  query: string;
  position: number;
  count: number;
  inputRef: RefObject<HTMLInputElement>;
  onQueryChange: (query: string) => void;
  onNext: () => void;
  onPrevious: () => void;
  onClose: () => void;
}

function statusText(position: number, count: number): string {
  return count > 0 ? `${position}/${count}` : "No results";
}

export function FindBar(props: FindBarProps) {
  const { query, position, count, inputRef, onNext, onPrevious } = props;

  const handleKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const forward = event.key === "ArrowDown" || (event.key === "Enter" && !event.shiftKey);
    const backward = event.key === "ArrowUp" || (event.key === "Enter" && event.shiftKey);
    if (!forward && !backward) return;
    event.preventDefault();
    if (forward) onNext();
    else onPrevious();
  };

  return (
    <div className="search-bar">
      <span className="search-icon">🔍</span>
      <input
        ref={inputRef}
        className="search-input"
        type="text"
        placeholder="Search in file..."
        value={query}
        onChange={(event: ChangeEvent<HTMLInputElement>) => props.onQueryChange(event.target.value)}
        onKeyDown={handleKeyDown}
      />
      {query !== "" && <span className="search-status">{statusText(position, count)}</span>}
      <button className="search-clear" title="Close (Escape)" onClick={props.onClose}>
        ✕
      </button>
    </div>
  );
}
