import { invoke } from "./bridge";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  multiple?: boolean;
  directory?: boolean;
  filters?: DialogFilter[];
}

// Shows the system's choose-file or choose-folder dialog. Answers the chosen
// path, or null when the user cancels.
export function open(options: OpenDialogOptions): Promise<string | null> {
  return invoke<string | null>("dialog_open", { options });
}
