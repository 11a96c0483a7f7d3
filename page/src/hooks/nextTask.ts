// Work done in slices yields to the page between them. A timer would do, but
// the web view makes a timer set from within timers wait several milliseconds
// once they nest, which leaves the processor idle for most of a slice's time
// again. A message to the page's own channel waits only for the tasks
// already queued, frames among them.

const waiting = new Set<() => void>();
let channel: MessageChannel | undefined;

function post() {
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const [next] = waiting;
      if (!next) return;
      waiting.delete(next);
      next();
    };
  }
  channel.port2.postMessage(null);
}

/** Calls `callback` in a task of its own after those already queued; answers how to cancel it. */
export function nextTask(callback: () => void): () => void {
  // Each its own, so that cancelling one leaves any other with the same function.
  const task = () => callback();
  waiting.add(task);
  post();
  return () => waiting.delete(task);
}
