import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from "react";
import {
  displayPosition,
  findMatches,
  lowerText,
  matchScrollOffset,
  nextIndex,
  previousIndex,
} from "../logic/search";
import { goToMatch as scrollToMatch, matchPlace } from "../navigation/goTo";
import type { PlaceFinder } from "../navigation/locate";
import { focusInPlace } from "./focus";
import { scrollContentTo } from "./scrollContent";
import { useWindowKeydown } from "./useWindowKeydown";

const FOCUS_DELAY_MS = 50;

function isFindShortcut(event: KeyboardEvent): boolean {
  // With Shift held the key value is "F", which deliberately does not count.
  return (event.ctrlKey || event.metaKey) && event.key === "f";
}

export function useFind(activeText: string, content: RefObject<HTMLElement>) {
  const [searchOpen, setSearchOpen] = useState(false);
  const [searchQuery, setSearchQuery] = useState("");
  const [searchIndex, setSearchIndex] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const focusTimer = useRef<ReturnType<typeof setTimeout>>();

  // Lower-casing a large document is the costly part (60 ms and a second copy of the text at
  // 20 MB), so it waits for a search in the document and is kept for its next keystrokes only.
  const lowered = useRef<{ text: string; lowered: string }>();
  const searchMatches = useMemo(() => {
    if (searchQuery === "") {
      lowered.current = undefined;
      return [];
    }
    if (lowered.current?.text !== activeText) {
      lowered.current = { text: activeText, lowered: lowerText(activeText) };
    }
    return findMatches(lowered.current.lowered, searchQuery);
  }, [activeText, searchQuery]);
  const count = searchMatches.length;
  const position = displayPosition(searchIndex, count);
  const currentOffset = position > 0 ? searchMatches[position - 1] : undefined;

  // Where the current match shows, looked up once the document is there.
  const currentPlace = useMemo(
    () =>
      currentOffset === undefined
        ? undefined
        : placeOnceFound(() => matchPlace(content.current, activeText, currentOffset, searchQuery)),
    [content, activeText, currentOffset, searchQuery],
  );

  const goToMatch = (index: number) => {
    setSearchIndex(index);
    const offset = searchMatches[index];
    if (offset === undefined || activeText === "") return;
    // Where the view cannot be measured, the match's line gives an estimate.
    const place = matchPlace(content.current, activeText, offset, searchQuery);
    if (!scrollToMatch(content.current, place)) {
      scrollContentTo(content, matchScrollOffset(activeText, offset));
    }
  };
  const stepNext = () => {
    if (count > 0) goToMatch(nextIndex(searchIndex, count));
  };
  const stepPrevious = () => {
    if (count > 0) goToMatch(previousIndex(searchIndex, count));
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
