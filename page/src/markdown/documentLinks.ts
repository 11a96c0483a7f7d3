import { createContext } from "react";

/** What a link in the shown document can do besides going to the system. */
export interface DocumentLinks {
  /** Scrolls the shown document to the target of `#fragment`, if it has one. */
  goToFragment(fragment: string): void;
  /** Opens the Markdown document at `path`, a link's target beside this one. */
  openDocument(path: string, fragment: string | undefined): void;
  /** The path of the shown document, and the system's path separator. */
  documentPath: string;
  separator: string;
}

/** Given by the reader around the shown document; without it such links do nothing. */
export const DocumentLinksContext = createContext<DocumentLinks | undefined>(undefined);
