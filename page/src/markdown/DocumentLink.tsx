import type { MouseEvent, ReactNode } from "react";
import { openWithSystem } from "../host/loadOpener";

export interface DocumentLinkProps {
  href?: string;
  children?: ReactNode;
}

// Every link of a document goes through here. Only the address and the content
// are kept: titles, footnote ids, classes and aria labels that the Markdown
// pipeline attaches are deliberately dropped.
export function DocumentLink({ href = "", children }: DocumentLinkProps) {
  const handleClick = (event: MouseEvent<HTMLAnchorElement>) => followDocumentLink(event, href);

  return (
    <a href={href} target="_blank" rel="noopener noreferrer" onClick={handleClick}>
      {children}
    </a>
  );
}

/** A click on a document's link: its address goes to the system, never to the page. */
export function followDocumentLink(event: MouseEvent, href: string) {
  // The page must never navigate away from itself or open its own window.
  event.preventDefault();
  if (href === "") return;
  openWithSystem(href);
}
