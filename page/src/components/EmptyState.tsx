interface EmptyStateProps {
  onOpenFile: () => void;
}

export function EmptyState({ onOpenFile }: EmptyStateProps) {
  return (
    <div className="empty-state">
      <div className="empty-icon">M</div>
      <h1>quillview</h1>
      <p>Open a .md file to get started</p>
      <button className="btn-primary" onClick={onOpenFile}>
        Open File
      </button>
    </div>
  );
}
