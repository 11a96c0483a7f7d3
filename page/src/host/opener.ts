// Loaded on first use only: the page's side of the system opener.
import { invoke } from "./bridge";

// Hands an address to the system's default handler (browser, mail program).
// The host admits only mail, telephone and web addresses.
export function open(address: string): Promise<void> {
  return invoke<void>("opener_open", { url: address });
}
