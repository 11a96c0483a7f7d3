import type { KeyboardEvent } from "react";

// Enter and Space act on a focused entry as a click does.
export function activateByKey(action: () => void) {
  return (event: KeyboardEvent) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    action();
  };
}
