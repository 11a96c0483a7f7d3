// The page starts host work without waiting and never reports a failure: a
// refused read or a cancelled dialog simply leaves the page as it was.
export function runDetached(task: Promise<unknown>): void {
  task.catch(() => undefined);
}
