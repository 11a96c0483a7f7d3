import { useCallback, useMemo, useRef, useState } from "react";
import { AboutDialog } from "./components/AboutDialog";
import { DocumentView, type LinkActions } from "./components/DocumentView";
import { EmptyState } from "./components/EmptyState";
import { FindBar } from "./components/FindBar";
import { GlyphWarmUp } from "./components/GlyphWarmUp";
import { HelpDialog } from "./components/HelpDialog";
import { MenuBar } from "./components/MenuBar";
import { Sidebar } from "./components/Sidebar";
import { TabBar } from "./components/TabBar";
import { invoke } from "./host/bridge";
import { pathSeparator } from "./host/platform";
import { useAppShortcuts } from "./hooks/useAppShortcuts";
import { runDetached } from "./hooks/runDetached";
import { scrollContentTo } from "./hooks/scrollContent";
import { useDocuments } from "./hooks/useDocuments";
import { focusInPlace } from "./hooks/focus";
import { useFind } from "./hooks/useFind";
import { useFindMarks } from "./hooks/useFindMarks";
import { useFocusFallback } from "./hooks/useFocusFallback";
import { useFolder } from "./hooks/useFolder";
import { useHostEvents } from "./hooks/useHostEvents";
import { useKeepPlace } from "./hooks/useKeepPlace";
import { useLatest } from "./hooks/useLatest";
import { useReaderKeys } from "./hooks/useReaderKeys";
import { selectDocumentText } from "./hooks/selectDocumentText";
import { useOutsidePress } from "./hooks/useOutsidePress";
import { usePendingGoTo } from "./hooks/usePendingGoTo";
import { useReleaseRemovedImages } from "./hooks/useReleaseRemovedImages";
import { useReleaseWhenNothingOpen } from "./hooks/useReleaseWhenNothingOpen";
import { useKeptViews } from "./hooks/useKeptViews";
import { useStartupOpen } from "./hooks/useStartupOpen";
import { useTabPlaces } from "./hooks/useTabPlaces";
import { useTheme } from "./hooks/useTheme";
import { useTocEntries } from "./hooks/useTocEntries";
import { useWatchOpenDocuments } from "./hooks/useWatchOpenDocuments";
import { useZoom } from "./hooks/useZoom";
import { activeTextOf, stepTab, tabAtNumber } from "./logic/tabs";
import { tocScrollOffset } from "./logic/toc";
import type { MenuName } from "./logic/types";
import { goToFragment, goToLine } from "./navigation/goTo";
import { isArriving } from "./navigation/shownDocumentIn";

export function ReaderApp() {
  const separator = pathSeparator();
  const contentRef = useRef<HTMLDivElement>(null);
  // The document takes the focus whenever the reader arrives at it, so the keys scroll it at once.
  const focusContent = useCallback(() => focusInPlace(contentRef.current), []);
  const documents = useDocuments(focusContent);
  const { tabs, activeIndex, openDocument, rereadDocument, openFile, closeTab } = documents;
  const { folderPath, folderFiles, openFolder, listFolder } = useFolder();
  const { theme, setTheme } = useTheme();
  const [openMenu, setOpenMenu] = useState<MenuName | null>(null);
  const [aboutOpen, setAboutOpen] = useState(false);
  const [helpOpen, setHelpOpen] = useState(false);

  const menubarRef = useRef<HTMLDivElement>(null);

  const activeText = activeTextOf(tabs, activeIndex);
  const activePath = activeIndex !== null ? tabs[activeIndex]?.path : undefined;
  const openPaths = useMemo(() => tabs.map((tab) => tab.path), [tabs]);
  const tocEntries = useTocEntries(activeText);
  const find = useFind(activePath, activeText, contentRef);
  useFindMarks(contentRef, find.searchOpen ? find.searchQuery : "", activeText, find.currentPlace);
  useTabPlaces(contentRef, activePath, activeText, openPaths);
  useReleaseRemovedImages(contentRef);
  useReleaseWhenNothingOpen(tabs.length === 0);

  const openDocumentDetached = useCallback(
    (path: string) => runDetached(openDocument(path)),
    [openDocument],
  );
  const goToFragmentShown = useCallback(
    (fragment: string) => goToFragment(contentRef.current, activeText, fragment),
    [activeText],
  );
  const goToFragmentOnceOpen = usePendingGoTo(activePath, activeText, goToFragmentShown);
  // Only the shown document's links can be followed; they act for it.
  const linkActions = useLatest<LinkActions>({
    goToFragment(fragment) {
      // A large document may still be arriving; its target may come with a later piece.
      if (!goToFragmentShown(fragment) && activePath !== undefined) {
        goToFragmentOnceOpen(activePath, fragment);
      }
    },
    openDocument(path, fragment) {
      // A file that is missing or unreadable opens nothing.
      const opening = openDocument(path).then(() => {
        if (fragment) goToFragmentOnceOpen(path, fragment);
      });
      runDetached(opening);
    },
  });
  const keptPaths = useKeptViews(activePath, openPaths);
  // Where the view cannot be measured, the heading's line gives an estimate.
  const estimateLine = (line: number) => scrollContentTo(contentRef, tocScrollOffset(line));
  const goToLineShown = (line: number) => goToLine(contentRef.current, activeText, line);
  const goToLineOnceShown = usePendingGoTo(activePath, activeText, goToLineShown, estimateLine);
  const selectHeading = (line: number) => {
    focusContent();
    if (goToLineShown(line)) return;
    // A large document may still be arriving; its heading may come with a later piece.
    if (activePath !== undefined && isArriving(contentRef.current)) {
      goToLineOnceShown(activePath, line);
    } else {
      estimateLine(line);
    }
  };
  const closeActiveTab = () => {
    if (activeIndex !== null) closeTab(activeIndex);
  };
  const showTab = (index: number) => {
    documents.activateTab(index);
    focusContent();
  };

  const quit = () => runDetached(invoke("exit_app"));

  // A new reading of the document in view keeps the reader's place in it.
  const keepPlace = useKeepPlace(contentRef, activeText);
  const shown = useLatest({
    path: activeIndex === null ? null : tabs[activeIndex]?.path,
    activeText,
  });
  const rereadKeepingPlace = useCallback(
    (path: string) =>
      rereadDocument(path, (changed, content) => {
        if (changed === shown.current.path && content !== shown.current.activeText) keepPlace();
      }),
    [rereadDocument, keepPlace, shown],
  );
  const selectDocument = useCallback(() => selectDocumentText(contentRef), []);
  const { zoom } = useZoom();

  const welcomeSettled = useStartupOpen(openDocument);
  useHostEvents(welcomeSettled, {
    openDocument,
    rereadDocument: rereadKeepingPlace,
    listFolder,
    selectDocumentText: selectDocument,
  });
  useWatchOpenDocuments(tabs);
  useOutsidePress(menubarRef, () => setOpenMenu(null));
  useAppShortcuts({ openFile, openFolder, closeActiveTab });
  useReaderKeys({
    stepTab: (step) => {
      const next = stepTab(tabs.length, activeIndex, step);
      if (next !== null) showTab(next);
    },
    pickTab: (number) => {
      const picked = tabAtNumber(tabs.length, number);
      if (picked !== null) showTab(picked);
    },
    rereadActive: () => {
      const path = shown.current.path;
      if (path) runDetached(rereadKeepingPlace(path));
    },
    quit,
    selectDocumentText: selectDocument,
    zoom,
    toggleFullScreen: () => runDetached(invoke("toggle_full_screen")),
  });
  useFocusFallback(contentRef);

  return (
    <div className="app">
      <MenuBar
        barRef={menubarRef}
        openMenu={openMenu}
        onOpenMenuChange={setOpenMenu}
        recentFiles={documents.recentFiles}
        canCloseTab={activeIndex !== null}
        separator={separator}
        theme={theme}
        covered={aboutOpen || helpOpen}
        onOpenFile={openFile}
        onOpenFolder={openFolder}
        onOpenRecent={openDocumentDetached}
        onClearRecent={documents.clearRecentFiles}
        onCloseTab={closeActiveTab}
        onTheme={setTheme}
        onQuit={quit}
        onHelp={() => setHelpOpen(true)}
        onAbout={() => setAboutOpen(true)}
      />
      <div className="body">
        <Sidebar
          folderPath={folderPath}
          folderFiles={folderFiles}
          tabs={tabs}
          activePath={activeIndex === null ? null : (tabs[activeIndex]?.path ?? null)}
          activeText={activeText}
          tocEntries={tocEntries}
          separator={separator}
          onOpenDocument={openDocumentDetached}
          onSelectHeading={selectHeading}
        />
        <div className="main">
          <TabBar
            tabs={tabs}
            activeIndex={activeIndex}
            onActivate={documents.activateTab}
            onPick={showTab}
            onClose={closeTab}
          />
          {find.searchOpen && (
            <FindBar
              query={find.searchQuery}
              position={find.position}
              count={find.count}
              counting={find.counting}
              inputRef={find.inputRef}
              onQueryChange={find.changeQuery}
              onNext={find.stepNext}
              onPrevious={find.stepPrevious}
              onClose={find.closeFind}
            />
          )}
          {/* The document region: a landmark, and focusable so that the keys scroll it. */}
          <div className="content" ref={contentRef} role="main" tabIndex={0}>
            {activeText === "" && <EmptyState onOpenFile={openFile} />}
            {tabs.map(
              (tab) =>
                tab.content !== "" &&
                keptPaths.includes(tab.path) && (
                  <DocumentView
                    key={tab.path}
                    path={tab.path}
                    text={tab.content}
                    separator={separator}
                    shown={tab.path === activePath}
                    linkActions={linkActions}
                  />
                ),
            )}
          </div>
        </div>
      </div>
      {aboutOpen && <AboutDialog onClose={() => setAboutOpen(false)} />}
      {helpOpen && <HelpDialog onClose={() => setHelpOpen(false)} />}
      <GlyphWarmUp />
    </div>
  );
}
