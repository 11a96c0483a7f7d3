import { useCallback, useMemo, useRef, useState } from "react";
import { AboutDialog } from "./components/AboutDialog";
import { EmptyState } from "./components/EmptyState";
import { FindBar } from "./components/FindBar";
import { HelpDialog } from "./components/HelpDialog";
import { MenuBar, type MenuName } from "./components/MenuBar";
import { Sidebar } from "./components/Sidebar";
import { TabBar } from "./components/TabBar";
import { invoke } from "./host/bridge";
import { pathSeparator } from "./host/platform";
import { useAppShortcuts } from "./hooks/useAppShortcuts";
import { runDetached } from "./hooks/runDetached";
import { scrollContentTo } from "./hooks/scrollContent";
import { useDocuments } from "./hooks/useDocuments";
import { useFind } from "./hooks/useFind";
import { useFolder } from "./hooks/useFolder";
import { useOutsidePress } from "./hooks/useOutsidePress";
import { useReleaseRemovedImages } from "./hooks/useReleaseRemovedImages";
import { useReleaseWhenNothingOpen } from "./hooks/useReleaseWhenNothingOpen";
import { useReportAbandonedDocuments } from "./hooks/useReportAbandonedDocuments";
import { useStartupOpen } from "./hooks/useStartupOpen";
import { useTheme } from "./hooks/useTheme";
import { activeTextOf } from "./logic/tabs";
import { extractToc, tocScrollOffset } from "./logic/toc";
import { MarkdownView } from "./markdown/MarkdownView";

export function ReaderApp() {
  const separator = pathSeparator();
  const documents = useDocuments();
  const { tabs, activeIndex, openDocument, openFile, closeTab } = documents;
  const { folderPath, folderFiles, openFolder } = useFolder();
  const { setTheme } = useTheme();
  const [openMenu, setOpenMenu] = useState<MenuName | null>(null);
  const [aboutOpen, setAboutOpen] = useState(false);
  const [helpOpen, setHelpOpen] = useState(false);

  const menubarRef = useRef<HTMLDivElement>(null);
  const contentRef = useRef<HTMLDivElement>(null);

  const activeText = activeTextOf(tabs, activeIndex);
  const tocEntries = useMemo(() => extractToc(activeText), [activeText]);
  const find = useFind(activeText, contentRef);
  useReleaseRemovedImages(contentRef);
  useReportAbandonedDocuments(activeText);
  useReleaseWhenNothingOpen(tabs.length === 0);

  const openDocumentDetached = useCallback(
    (path: string) => runDetached(openDocument(path)),
    [openDocument],
  );
  const closeActiveTab = () => {
    if (activeIndex !== null) closeTab(activeIndex);
  };

  useStartupOpen(openDocument);
  useOutsidePress(menubarRef, () => setOpenMenu(null));
  useAppShortcuts({ openFile, openFolder, closeActiveTab });

  return (
    <div className="app">
      <MenuBar
        barRef={menubarRef}
        openMenu={openMenu}
        onOpenMenuChange={setOpenMenu}
        recentFiles={documents.recentFiles}
        canCloseTab={activeIndex !== null}
        separator={separator}
        onOpenFile={openFile}
        onOpenFolder={openFolder}
        onOpenRecent={openDocumentDetached}
        onClearRecent={documents.clearRecentFiles}
        onCloseTab={closeActiveTab}
        onTheme={setTheme}
        onQuit={() => runDetached(invoke("exit_app"))}
        onHelp={() => setHelpOpen(true)}
        onAbout={() => setAboutOpen(true)}
      />
      <div className="body">
        <Sidebar
          folderPath={folderPath}
          folderFiles={folderFiles}
          tabs={tabs}
          activeText={activeText}
          tocEntries={tocEntries}
          separator={separator}
          onOpenDocument={openDocumentDetached}
          onSelectHeading={(line) => scrollContentTo(contentRef, tocScrollOffset(line))}
        />
        <div className="main">
          <TabBar
            tabs={tabs}
            activeIndex={activeIndex}
            onActivate={documents.activateTab}
            onClose={closeTab}
          />
          {find.searchOpen && (
            <FindBar
              query={find.searchQuery}
              position={find.position}
              count={find.count}
              inputRef={find.inputRef}
              onQueryChange={find.changeQuery}
              onNext={find.stepNext}
              onPrevious={find.stepPrevious}
              onClose={find.closeFind}
            />
          )}
          <div className="content" ref={contentRef}>
            {activeText !== "" ? (
              <div className="markdown-body" id="markdown-content">
                <MarkdownView text={activeText} />
              </div>
            ) : (
              <EmptyState onOpenFile={openFile} />
            )}
          </div>
        </div>
      </div>
      {aboutOpen && <AboutDialog onClose={() => setAboutOpen(false)} />}
      {helpOpen && <HelpDialog onClose={() => setHelpOpen(false)} />}
    </div>
  );
}
