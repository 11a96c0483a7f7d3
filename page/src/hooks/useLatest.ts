import { useLayoutEffect, useRef } from "react";

// Long-lived listeners read the latest render's values through this ref, so
// they are installed once instead of at every drawing.
export function useLatest<T>(value: T) {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}
