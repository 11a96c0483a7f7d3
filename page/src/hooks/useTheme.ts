import { useEffect, useState } from "react";
import { readStoredTheme, storeTheme } from "../logic/theme";

// The stored theme is applied and written back at start, so the first run stores the default.
export function useTheme() {
  const [theme, setTheme] = useState<string>(() => readStoredTheme());
  useEffect(() => {
    document.documentElement.setAttribute("data-theme", theme);
    storeTheme(theme);
  }, [theme]);
  return { theme, setTheme };
}
