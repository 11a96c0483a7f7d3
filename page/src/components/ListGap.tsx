// The room of a windowed list's rows that are not in the page.
export function ListGap({ className, height }: { className: string; height: number }) {
  return (
    <div className={className} data-part="" aria-hidden="true" style={{ height, flexShrink: 0 }} />
  );
}
