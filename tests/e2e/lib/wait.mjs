// Polling with a deadline: the program, its driver and its dialogs all
// settle asynchronously, so tests wait for conditions instead of sleeping.

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Calls `condition` until it returns a truthy value and answers that value.
// Errors thrown by `condition` count as "not yet" until the deadline; the
// last one is reported then. `message` (a text, or a function giving one
// at the time of failure) says what was awaited.
export async function waitFor(condition, { timeout = 10_000, interval = 100, message } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  for (;;) {
    try {
      const value = await condition();
      if (value) return value;
      lastError = undefined;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() >= deadline) {
      const what = typeof message === "function" ? message() : (message ?? condition.toString());
      const cause = lastError ? `; last error: ${lastError.message ?? lastError}` : "";
      throw new Error(`timed out after ${timeout} ms waiting for ${what}${cause}`);
    }
    await sleep(interval);
  }
}
