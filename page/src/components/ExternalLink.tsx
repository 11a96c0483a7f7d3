import type { MouseEvent, ReactNode } from "react";
import { openWithSystem } from "../host/loadOpener";

interface ExternalLinkProps {
  address: string;
  className?: string;
  children: ReactNode;
}

// The page never navigates away from itself: the system's browser gets the address.
export function ExternalLink({ address, className, children }: ExternalLinkProps) {
  const handleClick = (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    openWithSystem(address);
  };
  return (
    <a href="#" className={className} onClick={handleClick}>
      {children}
    </a>
  );
}
