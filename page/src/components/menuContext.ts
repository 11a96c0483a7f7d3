import { createContext } from "react";

// Every enabled entry closes its dropdown after running; the bar hands the
// closing down once instead of threading it through each entry's props.
export const CloseMenuContext = createContext<() => void>(() => undefined);
