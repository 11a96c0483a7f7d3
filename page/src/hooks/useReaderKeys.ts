import { readerKeyAction, type ReaderKeyAction } from "../logic/readerKeys";
import { useWindowKeydown } from "./useWindowKeydown";

export interface ReaderKeyActions {
  stepTab: (step: 1 | -1) => void;
  pickTab: (number: number) => void;
  rereadActive: () => void;
  quit: () => void;
  selectDocumentText: () => void;
  zoom: (direction: 1 | -1 | 0) => void;
  toggleFullScreen: () => void;
}

function inTextField(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

function run(action: ReaderKeyAction, actions: ReaderKeyActions): void {
  switch (action.kind) {
    case "step-tab":
      return actions.stepTab(action.step);
    case "pick-tab":
      return actions.pickTab(action.number);
    case "reread":
      return actions.rereadActive();
    case "quit":
      return actions.quit();
    case "select-document":
      return actions.selectDocumentText();
    case "zoom":
      return actions.zoom(action.direction);
    case "full-screen":
      return actions.toggleFullScreen();
  }
}

/** The desktop's keys for tabs, re-reading, quitting, selecting, zoom and full screen. */
export function useReaderKeys(actions: ReaderKeyActions): void {
  useWindowKeydown((event) => {
    const action = readerKeyAction(event);
    if (!action) return;
    // In the find field, Control+A selects the query as in any text field.
    if (action.kind === "select-document" && inTextField(event.target)) return;
    event.preventDefault();
    run(action, actions);
  });
}
