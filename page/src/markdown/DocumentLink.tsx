import { useContext, type MouseEvent, type ReactNode } from "react";
import { openWithSystem } from "../host/loadOpener";
import { fragmentOf } from "../logic/anchors";
import { markdownLinkTarget, relativeAddress } from "../logic/documentAddress";
import { DocumentLinksContext, type DocumentLinks } from "./documentLinks";

export interface DocumentLinkProps {
  href?: string;
  children?: ReactNode;
}

// Every link of a document goes through here. Only the address and the content
// are kept: titles, footnote ids, classes and aria labels that the Markdown
// pipeline attaches are deliberately dropped.
export function DocumentLink({ href = "", children }: DocumentLinkProps) {
  const links = useContext(DocumentLinksContext);
  const handleClick = (event: MouseEvent<HTMLAnchorElement>) =>
    followDocumentLink(event, href, links);

  return (
    <a href={href} target="_blank" rel="noopener noreferrer" onClick={handleClick}>
      {children}
    </a>
  );
}

/**
 * A click on a document's link: a place in the document is scrolled to, a
 * Markdown document beside it opened in a tab, and only other addresses go
 * to the system, never to the page.
 */
export function followDocumentLink(event: MouseEvent, href: string, links?: DocumentLinks) {
  // The page must never navigate away from itself or open its own window.
  event.preventDefault();
  if (href === "") return;
  const fragment = fragmentOf(href);
  if (fragment !== undefined) {
    links?.goToFragment(fragment);
    return;
  }
  const beside = links && markdownLinkTarget(href, links.documentPath, links.separator);
  if (beside) {
    links.openDocument(beside.path, beside.fragment);
    return;
  }
  // Other files beside the document open nothing; the system is for addresses of its own.
  if (relativeAddress(href)) return;
  openWithSystem(href);
}
