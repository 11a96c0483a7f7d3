import type { ChangeEvent, KeyboardEvent, RefObject } from "react";

interface FindBarProps {
  query: string;
  position: number;
  count: number;
  /** The count is not complete yet: the matches found so far are all that is known. */
  counting: boolean;
  inputRef: RefObject<HTMLInputElement>;
  onQueryChange: (query: string) => void;
  onNext: () => void;
  onPrevious: () => void;
  onClose: () => void;
}

// An ellipsis stands for the count until it is known.
function statusText(position: number, count: number, counting: boolean): string {
  if (counting) return position > 0 ? `${position}/…` : "…";
  return count > 0 ? `${position}/${count}` : "No results";
}

export function FindBar(props: FindBarProps) {
  const { query, position, count, counting, inputRef, onNext, onPrevious } = props;

  const handleKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const forward = event.key === "ArrowDown" || (event.key === "Enter" && !event.shiftKey);
    const backward = event.key === "ArrowUp" || (event.key === "Enter" && event.shiftKey);
    if (!forward && !backward) return;
    event.preventDefault();
    if (forward) onNext();
    else onPrevious();
  };

  return (
    <div className="search-bar" role="search">
      <span className="search-icon" aria-hidden="true">
        🔍
      </span>
      <input
        ref={inputRef}
        className="search-input"
        type="text"
        placeholder="Search in file..."
        aria-label="Search in file"
        value={query}
        onChange={(event: ChangeEvent<HTMLInputElement>) => props.onQueryChange(event.target.value)}
        onKeyDown={handleKeyDown}
      />
      {/* Announced politely as it changes: the count after typing, the place after a step. */}
      {query !== "" && (
        <span className="search-status" role="status">
          {statusText(position, count, counting)}
        </span>
      )}
      <button
        className="search-clear"
        title="Close (Escape)"
        aria-label="Close search"
        onClick={props.onClose}
      >
        ✕
      </button>
    </div>
  );
}
