import { useEffect, useState } from "react";

// Long enough for the first document to be on screen.
const WARM_UP_DELAY_MS = 1000;

/**
 * The folder list's icon, drawn once out of sight soon after start. The
 * first drawing of a glyph at a size looks up the font that has it, which
 * took a frame of a hundred milliseconds when the first folder was listed;
 * here it costs that frame while nothing else is asked of the window.
 */
export function GlyphWarmUp() {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setShown(true), WARM_UP_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  return shown ? (
    <span className="file-icon glyph-warm-up" aria-hidden="true">
      📝
    </span>
  ) : null;
}
