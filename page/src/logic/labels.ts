/**
 * The last piece of `path` split at every `separator`: the whole path when it holds no separator,
 * the empty text when it ends with one. An empty separator splits nothing.
 */
export function lastComponent(path: string, separator: string): string {
  if (separator === "") return path;
  const at = path.lastIndexOf(separator);
  return at < 0 ? path : path.slice(at + separator.length);
}

/**
 * The label shown in a document's tab. A path ending in the system separator falls back to its
 * last forward-slash piece, and to the whole path when that is empty too, so a label is never empty
 * for a non-empty path.
 */
export function tabLabel(path: string, separator: string): string {
  const bySeparator = lastComponent(path, separator);
  if (bySeparator !== "") return bySeparator;
  const bySlash = lastComponent(path, "/");
  if (bySlash !== "") return bySlash;
  return path;
}
