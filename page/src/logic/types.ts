export interface DocumentTab {
  /** The path exactly as opened; identifies the tab. */
  path: string;
  /** Label shown in the tab, computed once when the tab is created. */
  name: string;
  /** The text as the host last answered it. */
  content: string;
}

export interface TocEntry {
  level: 2 | 3 | 4;
  text: string;
  /** Zero-based index of the heading's line (lines split at LF). */
  line: number;
}

export type ThemeName = "dark" | "light" | "warm";

export type MenuName = "file" | "help";
