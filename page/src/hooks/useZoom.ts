import { useCallback, useEffect, useRef, useState } from "react";
import { invoke } from "../host/bridge";
import { DEFAULT_ZOOM, readStoredZoom, stepZoom, storeZoom } from "../logic/zoom";
import { runDetached } from "./runDetached";

// A wheel turned with Control held sends several events per notch on some mice and a stream of
// them on touchpads; one step per this long keeps the zoom from racing.
const WHEEL_STEP_INTERVAL_MS = 80;

/** The web view's zoom level: applied at start from storage, stored whenever it changes. */
export function useZoom() {
  const [level, setLevel] = useState(() => readStoredZoom());
  useEffect(() => {
    runDetached(invoke("set_zoom_level", { level }));
    storeZoom(level);
  }, [level]);

  const zoom = useCallback((direction: 1 | -1 | 0) => {
    setLevel((current) => (direction === 0 ? DEFAULT_ZOOM : stepZoom(current, direction)));
  }, []);

  const lastWheelStep = useRef(0);
  useEffect(() => {
    const onWheel = (event: WheelEvent) => {
      if (!event.ctrlKey || event.deltaY === 0) return;
      event.preventDefault();
      if (event.timeStamp - lastWheelStep.current < WHEEL_STEP_INTERVAL_MS) return;
      lastWheelStep.current = event.timeStamp;
      zoom(event.deltaY < 0 ? 1 : -1);
    };
    window.addEventListener("wheel", onWheel, { passive: false });
    return () => window.removeEventListener("wheel", onWheel);
  }, [zoom]);

  return { zoom };
}
