import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { displayPosition, matchScrollOffset, nextIndex, previousIndex } from "../logic/search";
import { goToMatch as scrollToMatch, matchPlace } from "../navigation/goTo";
import type { PlaceFinder } from "../navigation/locate";
import { focusInPlace } from "./focus";
import { scrollContentTo } from "./scrollContent";
import { useMatchScan } from "./useMatchScan";
import { useWindowKeydown } from "./useWindowKeydown";

const FOCUS_DELAY_MS = 50;
const NO_MATCHES: readonly number[] = [];

function isFindShortcut(event: KeyboardEvent): boolean {
  // With Shift held the key value is "F", which deliberately does not count.
  return (event.ctrlKey || event.metaKey) && event.key === "f";
}

export function useFind(
  activeTab: string | undefined,
  activeText: string,
  content: RefObject<HTMLElement>,
) {
  const [searchOpen, setSearchOpen] = useState(false);
  const [searchQuery, setSearchQuery] = useState("");
  const [searchIndex, setSearchIndex] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const focusTimer = useRef<ReturnType<typeof setTimeout>>();

  const scan = useMatchScan(searchOpen, activeTab, activeText, searchQuery);
  const searchMatches = scan?.offsets ?? NO_MATCHES;
  const found = searchMatches.length;
  // While a large document is still being counted, often only the matches found so far are known.
  const total = scan === undefined ? 0 : scan.total;
  const counting = total === undefined;
  const count = total ?? found;
  const position = counting
    ? searchIndex < found
      ? searchIndex + 1
      : 0
    : displayPosition(searchIndex, count);
  const currentOffset = position > 0 ? searchMatches[position - 1] : undefined;

  // Where the current match shows, looked up once the document is there.
  const currentPlace = useMemo(
    () =>
      currentOffset === undefined
        ? undefined
        : placeOnceFound(() => matchPlace(content.current, activeText, currentOffset, searchQuery)),
    [content, activeText, currentOffset, searchQuery],
  );

  const goToMatch = (index: number, offsets: readonly number[]) => {
    setSearchIndex(index);
    const offset = offsets[index];
    if (offset === undefined || activeText === "") return;
    // Where the view cannot be measured, the match's line gives an estimate.
    const place = matchPlace(content.current, activeText, offset, searchQuery);
    if (!scrollToMatch(content.current, place)) {
      scrollContentTo(content, matchScrollOffset(activeText, offset));
    }
  };
  // A step that the matches found so far cannot settle (a wrap, an index past them) waits for
  // the rest of the count.
  const allMatches = () => scan?.finish() ?? NO_MATCHES;
  const stepNext = () => {
    if (searchIndex + 1 < found) {
      goToMatch(searchIndex + 1, searchMatches);
      return;
    }
    const all = allMatches();
    if (all.length > 0) goToMatch(nextIndex(searchIndex, all.length), all);
  };
  const stepPrevious = () => {
    if (searchIndex > 0 && searchIndex < found) {
      goToMatch(searchIndex - 1, searchMatches);
      return;
    }
    const all = allMatches();
    if (all.length > 0) goToMatch(previousIndex(searchIndex, all.length), all);
  };

  const changeQuery = useCallback((query: string) => {
    setSearchQuery(query);
    setSearchIndex(0);
  }, []);

  const closeFind = useCallback(() => {
    setSearchOpen(false);
    setSearchQuery("");
    setSearchIndex(0);
  }, []);

  const openFind = () => {
    setSearchOpen(true);
    // The input exists only after the bar is drawn; the timer focuses whichever input is
    // there when it fires.
    focusTimer.current = setTimeout(() => {
      inputRef.current?.focus();
      inputRef.current?.select();
    }, FOCUS_DELAY_MS);
  };

  useEffect(() => () => clearTimeout(focusTimer.current), []);

  useWindowKeydown((event) => {
    if (isFindShortcut(event)) {
      event.preventDefault();
      openFind();
      return;
    }
    if (!searchOpen) return;
    if (event.key === "Escape") {
      closeFind();
      return;
    }
    // In the input the same press is already handled there; stepping twice would skip a match.
    if (event.key !== "Enter" || searchQuery === "" || event.target === inputRef.current) return;
    // Enter on a focused button or link steps instead of pressing it, and the document takes the
    // focus so that the keys scroll on from the match. In the input the focus stays for the next
    // step or query.
    event.preventDefault();
    if (event.shiftKey) stepPrevious();
    else stepNext();
    focusInPlace(content.current);
  });

  return {
    searchOpen,
    searchQuery,
    position,
    count,
    counting,
    currentPlace,
    inputRef,
    changeQuery,
    closeFind,
    stepNext,
    stepPrevious,
  };
}

function placeOnceFound(find: () => PlaceFinder | undefined): PlaceFinder {
  let found: PlaceFinder | undefined;
  return (reveal) => {
    found ??= find();
    return found?.(reveal);
  };
}
