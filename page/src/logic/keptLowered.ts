import { LoweredText } from "./matchScan";

/** What the find bar searches: the shown tab's text, while the bar is open. */
export interface FindSubject {
  open: boolean;
  tab: string | undefined;
  text: string;
  query: string;
}

export interface KeptLowered {
  tab: string | undefined;
  lowered: LoweredText;
}

/**
 * The lowered text the find bar searches. It is a second copy of the document,
 * so it lives only while the bar stays open on one tab's text; within that,
 * it is lowered ahead of the first key, and erasing the query and typing again
 * reuses it instead of lowering the whole document once more.
 */
export function keepLowered(
  kept: KeptLowered | undefined,
  subject: FindSubject,
): KeptLowered | undefined {
  if (!subject.open) return undefined;
  if (kept && kept.tab === subject.tab && kept.lowered.text === subject.text) return kept;
  return { tab: subject.tab, lowered: new LoweredText(subject.text) };
}
