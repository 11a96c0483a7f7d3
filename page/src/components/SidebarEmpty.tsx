interface SidebarEmptyProps {
  message: string;
}

export function SidebarEmpty({ message }: SidebarEmptyProps) {
  return (
    <div className="sidebar-empty">
      <span className="sidebar-empty-icon">📂</span>
      <p>{message}</p>
    </div>
  );
}
