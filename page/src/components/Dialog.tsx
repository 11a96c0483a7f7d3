import type { ReactNode } from "react";

interface DialogProps {
  title: string;
  wide?: boolean;
  bodyClassName?: string;
  onClose: () => void;
  children: ReactNode;
}

export function Dialog({ title, wide = false, bodyClassName, onClose, children }: DialogProps) {
  return (
    <div className="dialog-overlay" onClick={onClose}>
      <div
        className={wide ? "dialog dialog-wide" : "dialog"}
        // Only a press on the dimmed backdrop closes; the dialog's own text does not.
        onClick={(event) => event.stopPropagation()}
      >
        <div className="dialog-header">
          <h2>{title}</h2>
          <button className="dialog-close" onClick={onClose}>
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
