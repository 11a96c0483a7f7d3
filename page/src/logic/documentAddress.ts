// Addresses written in a document that name files beside it. The renderer
// has already percent-encoded them, so they are decoded before they become
// paths.

/** Where pictures beside a document are asked for; the host answers only real images. */
export const DOCUMENT_IMAGE_PATH = "/.image";

const MARKDOWN_FILE = /\.(md|markdown)$/i;
// A scheme, or a path that starts at a root of its own, makes an address not relative.
const SCHEME = /^[a-z][a-z0-9+.-]*:/i;

interface RelativeAddress {
  path: string;
  fragment: string | undefined;
}

function decoded(text: string): string | undefined {
  try {
    return decodeURIComponent(text);
  } catch {
    return undefined;
  }
}

/** The path and fragment of an address relative to its document, or undefined for any other. */
export function relativeAddress(address: string): RelativeAddress | undefined {
  if (address === "" || SCHEME.test(address) || /^[/\\#?]/.test(address)) return undefined;
  const hash = address.indexOf("#");
  const beforeHash = hash >= 0 ? address.slice(0, hash) : address;
  const query = beforeHash.indexOf("?");
  const path = decoded(query >= 0 ? beforeHash.slice(0, query) : beforeHash);
  if (path === undefined || path === "" || path.includes("\0")) return undefined;
  const fragment = hash >= 0 ? decoded(address.slice(hash + 1)) : undefined;
  return { path, fragment };
}

/**
 * `relative` (slash-separated, `.` and `..` allowed) resolved against the
 * folder of the document at `documentPath`. `..` stops at the root or drive.
 */
export function resolveBeside(documentPath: string, relative: string, separator: string): string {
  const parts = documentPath.split(separator);
  parts.pop();
  for (const part of relative.split("/")) {
    if (part === "" || part === ".") continue;
    if (part !== "..") parts.push(part);
    else if (parts.length > 1) parts.pop();
  }
  return parts.length === 1 && parts[0] === "" ? separator : parts.join(separator);
}

/** A link to another Markdown document beside this one: its path and fragment. */
export function markdownLinkTarget(
  href: string,
  documentPath: string,
  separator: string,
): RelativeAddress | undefined {
  const address = relativeAddress(href);
  if (!address || !MARKDOWN_FILE.test(address.path)) return undefined;
  return { path: resolveBeside(documentPath, address.path, separator), fragment: address.fragment };
}

/** The page's address for a picture at a relative address, or the address unchanged. */
export function documentImageAddress(src: string, documentPath: string, separator: string): string {
  const address = relativeAddress(src);
  if (!address || separator !== "/") return src;
  const path = resolveBeside(documentPath, address.path, separator);
  return DOCUMENT_IMAGE_PATH + path.split("/").map(encodeURIComponent).join("/");
}
