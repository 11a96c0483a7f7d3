/** Where a key moves the focus within a row or column of items. */
export type ListMove = "next" | "previous" | "first" | "last";

const MOVES: Record<string, ListMove> = {
  Home: "first",
  End: "last",
};

/**
 * The move a key asks for in a list laid out along `axis`: the arrows of that axis step, Home and
 * End jump to the ends. Any other key asks for nothing.
 */
export function listMoveForKey(key: string, axis: "horizontal" | "vertical"): ListMove | null {
  const [back, forward] =
    axis === "horizontal" ? ["ArrowLeft", "ArrowRight"] : ["ArrowUp", "ArrowDown"];
  if (key === forward) return "next";
  if (key === back) return "previous";
  return MOVES[key] ?? null;
}

/**
 * The index a move lands on among `count` items, wrapping around both ends. From no item (-1), the
 * next is the first and the previous the last. None when there are no items.
 */
export function movedIndex(current: number, count: number, move: ListMove): number | null {
  if (count <= 0) return null;
  switch (move) {
    case "first":
      return 0;
    case "last":
      return count - 1;
    case "next":
      return current < 0 ? 0 : (current + 1) % count;
    case "previous":
      return current < 0 ? count - 1 : (current - 1 + count) % count;
  }
}
