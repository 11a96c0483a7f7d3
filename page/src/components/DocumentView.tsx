import { memo, useMemo, type RefObject } from "react";
import { useReportAbandonedDocuments } from "../hooks/useReportAbandonedDocuments";
import { DocumentLinksContext, type DocumentLinks } from "../markdown/documentLinks";
import { MarkdownView } from "../markdown/MarkdownView";
import { KEPT_BODY_CLASS } from "../styles/keptDocumentStyles";

/** What a link does in the shown document; read when it is followed. */
export type LinkActions = Pick<DocumentLinks, "goToFragment" | "openDocument">;

interface DocumentViewProps {
  path: string;
  text: string;
  separator: string;
  /** Whether this tab is the one shown; the others are kept as they were. */
  shown: boolean;
  linkActions: RefObject<LinkActions>;
}

/**
 * One tab's rendered document. A tab that is not shown keeps its view, laid
 * out as it was but left out of rendering, of the accessibility tree and of
 * the focus order, so that showing it again costs no new rendering.
 */
export const DocumentView = memo(function DocumentView({
  path,
  text,
  separator,
  shown,
  linkActions,
}: DocumentViewProps) {
  // Stable for the tab, so that showing it again redraws none of its links.
  const links = useMemo<DocumentLinks>(
    () => ({
      documentPath: path,
      separator,
      goToFragment: (fragment) => linkActions.current?.goToFragment(fragment),
      openDocument: (target, fragment) => linkActions.current?.openDocument(target, fragment),
    }),
    [path, separator, linkActions],
  );
  useReportAbandonedDocuments(text);
  return (
    <div
      className={shown ? "document-view" : "document-view kept"}
      // Out of rendering, the kept view is out of the focus order too. It is
      // not made inert: lifting that restyles and lays out the whole view again.
      aria-hidden={shown ? undefined : true}
    >
      <div
        className={shown ? "markdown-body" : KEPT_BODY_CLASS}
        id={shown ? "markdown-content" : undefined}
      >
        <DocumentLinksContext.Provider value={links}>
          <MarkdownView text={text} />
        </DocumentLinksContext.Provider>
      </div>
    </div>
  );
});
