type OpenerModule = typeof import("./opener");

let loading: Promise<OpenerModule> | undefined;

// Loads the opener module on the first call and keeps it for later calls.
// Nothing waits for the open itself, and its failures are not reported.
export function openWithSystem(address: string): void {
  loading ??= import("./opener");
  loading.then((opener) => opener.open(address)).catch(() => undefined);
}
