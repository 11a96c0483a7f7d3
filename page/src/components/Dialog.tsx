import { useEffect, useId, useRef, type KeyboardEvent, type ReactNode } from "react";
import { focusInPlace } from "../hooks/focus";

interface DialogProps {
  title: string;
  wide?: boolean;
  bodyClassName?: string;
  onClose: () => void;
  children: ReactNode;
}

const TABBABLE = 'a[href], button:not([disabled]), input, [tabindex]:not([tabindex="-1"])';

// Tab and Shift+Tab go round the dialog's own controls and never reach the page beneath it.
function keepTabInside(event: KeyboardEvent, dialog: HTMLElement) {
  if (event.key !== "Tab") return;
  const stops = [...dialog.querySelectorAll<HTMLElement>(TABBABLE)];
  if (stops.length === 0) return;
  const first = stops[0];
  const last = stops[stops.length - 1];
  const focused = document.activeElement;
  const leaving = event.shiftKey
    ? focused === first || focused === dialog || !dialog.contains(focused)
    : focused === last || !dialog.contains(focused);
  if (!leaving) return;
  event.preventDefault();
  (event.shiftKey ? last : first).focus();
}

export function Dialog({ title, wide = false, bodyClassName, onClose, children }: DialogProps) {
  const titleId = useId();
  const dialogRef = useRef<HTMLDivElement>(null);

  // The dialog takes the focus while it is shown and gives it back to where it came from.
  useEffect(() => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    focusInPlace(dialogRef.current);
    return () => {
      if (opener?.isConnected && opener !== document.body) focusInPlace(opener);
    };
  }, []);

  return (
    <div
      className="dialog-overlay"
      onClick={onClose}
      onKeyDown={(event) => dialogRef.current && keepTabInside(event, dialogRef.current)}
    >
      <div
        className={wide ? "dialog dialog-wide" : "dialog"}
        ref={dialogRef}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        // Focusable itself, so that the arrows scroll a long dialog from its start.
        tabIndex={-1}
        // Only a press on the dimmed backdrop closes; the dialog's own text does not.
        onClick={(event) => event.stopPropagation()}
      >
        <div className="dialog-header">
          <h2 id={titleId}>{title}</h2>
          <button className="dialog-close" aria-label="Close" onClick={onClose}>
            ×
          </button>
        </div>
        <div className={bodyClassName ? `dialog-body ${bodyClassName}` : "dialog-body"}>
          {children}
        </div>
      </div>
    </div>
  );
}
