import { useCallback, useLayoutEffect, useRef } from "react";
import type { WheelEvent } from "react";
import { scrollToShow, sidewaysWheelDistance } from "../logic/tabStrip";

// Keeps the active tab in view in the sideways-scrolling strip, also when
// the window narrows, and lets the ordinary vertical wheel scroll the strip.
// `tabs` is only watched: a tab opened or closed moves the active one.
export function useTabStrip(activeIndex: number | null, tabs: readonly unknown[]) {
  const strip = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    const showActive = () => {
      const bar = strip.current;
      const tab = bar?.querySelector<HTMLElement>(".tab.active");
      if (!bar || !tab) return;
      const box = tab.getBoundingClientRect();
      const start = bar.scrollLeft + box.left - bar.getBoundingClientRect().left;
      bar.scrollLeft = scrollToShow(
        { start: bar.scrollLeft, width: bar.clientWidth },
        { start, width: box.width },
      );
    };
    showActive();
    window.addEventListener("resize", showActive);
    return () => window.removeEventListener("resize", showActive);
  }, [activeIndex, tabs]);

  const onWheel = useCallback((event: WheelEvent<HTMLDivElement>) => {
    const bar = event.currentTarget;
    bar.scrollLeft += sidewaysWheelDistance(event, bar.clientWidth);
  }, []);

  return { strip, onWheel };
}
