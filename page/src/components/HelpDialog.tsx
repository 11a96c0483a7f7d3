import { Fragment } from "react";
import { Dialog } from "./Dialog";

interface HelpDialogProps {
  onClose: () => void;
}

// Each paragraph alternates plain and bold runs; `bold` marks the strong ones.
type Run = { text: string; bold?: true };

const HELP_SECTIONS: { heading: string; runs: Run[] }[] = [
  {
    heading: "📂 Membuka File",
    runs: [
      { text: "File → Open File", bold: true },
      { text: " atau " },
      { text: "Ctrl+O", bold: true },
      { text: ". Pilih file .md." },
    ],
  },
  {
    heading: "📁 Membuka Folder",
    runs: [
      { text: "File → Open Folder", bold: true },
      { text: " atau " },
      { text: "Ctrl+K", bold: true },
      { text: " untuk menampilkan file .md di sidebar." },
    ],
  },
  {
    heading: "🕐 Recent Files",
    runs: [
      { text: "File yang pernah dibuka muncul di " },
      { text: "File → Recent Files", bold: true },
      { text: "." },
    ],
  },
  {
    heading: "🔍 Pencarian",
    runs: [
      { text: "Ctrl+F", bold: true },
      { text: " buka search. " },
      { text: "Enter/ArrowDown", bold: true },
      { text: " next, " },
      { text: "Shift+Enter/ArrowUp", bold: true },
      { text: " prev. " },
      { text: "Escape", bold: true },
      { text: " tutup." },
    ],
  },
  {
    heading: "📄 Tab",
    runs: [
      { text: "Tab per file. Tutup dengan " },
      { text: "Ctrl+W", bold: true },
      { text: " atau klik " },
      { text: "×", bold: true },
      { text: "." },
    ],
  },
];

export function HelpDialog({ onClose }: HelpDialogProps) {
  return (
    <Dialog title="Help / Panduan" wide onClose={onClose}>
      {HELP_SECTIONS.map(({ heading, runs }) => (
        <div className="help-section" key={heading}>
          {/* Styled as a fourth level, read as the third: the dialog's title is the second. */}
          <h4 aria-level={3}>{heading}</h4>
          <p>
            {runs.map((run, index) =>
              run.bold ? (
                <strong key={index}>{run.text}</strong>
              ) : (
                <Fragment key={index}>{run.text}</Fragment>
              ),
            )}
          </p>
        </div>
      ))}
    </Dialog>
  );
}
