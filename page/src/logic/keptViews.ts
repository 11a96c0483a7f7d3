/**
 * Tabs whose rendered view stays in the page while another tab is shown, so
 * that switching back shows it at once: the shown tab first, then those shown
 * most recently before it, at most `limit` in all, open tabs only.
 */
export function keptViews(
  recent: readonly string[],
  shown: string | undefined,
  open: readonly string[],
  limit: number,
): string[] {
  const openPaths = new Set(open);
  const kept = shown !== undefined && openPaths.has(shown) ? [shown] : [];
  for (const path of recent) {
    if (kept.length >= limit) break;
    if (path !== shown && openPaths.has(path)) kept.push(path);
  }
  return kept;
}
