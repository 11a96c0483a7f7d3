// The page's only door to the host: named commands with one object of
// named arguments, answered through a promise. A failed command rejects with
// the host's error text itself, never with an Error object.

import { hostTextDecoder, keepTextBytes } from "./textBytes";

interface HostMessageHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, HostMessageHandler | undefined> };
  }
}

const HANDLER_NAME = "quillview";

type HostReply = { ok: unknown } | { held: string } | { error: string };

// Where the host keeps a long answer (a document's text) for the page to
// fetch, rather than sending it as a message.
const HELD_ANSWER_PATH = "/.answer/";

// The text is decoded chunk by chunk as it arrives: decoding 20 MB at once
// would hold the page for over 100 ms.
async function fetchHeldAnswer(token: string, command: string): Promise<string> {
  const decoder = hostTextDecoder();
  const texts: string[] = [];
  const chunks: Uint8Array[] = [];
  try {
    const response = await fetch(HELD_ANSWER_PATH + encodeURIComponent(token));
    if (!response.ok || !response.body) throw new Error(response.statusText);
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      texts.push(decoder.decode(value, { stream: true }));
    }
  } catch {
    throw `the answer to ${command} could not be fetched`;
  }
  try {
    texts.push(decoder.decode());
    const text = texts.join("");
    keepTextBytes(text, chunks);
    return text;
  } catch (error) {
    // The engine throws a RangeError when it cannot make room for the text.
    throw error instanceof RangeError ? "out of memory" : `malformed answer to ${command}`;
  }
}

function handler(): HostMessageHandler | undefined {
  return window.webkit?.messageHandlers?.[HANDLER_NAME];
}

export function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const target = handler();
  if (!target) return Promise.reject(`the host is not reachable (command ${command})`);
  return target.postMessage(JSON.stringify({ command, args })).then(
    (raw) => {
      let reply: HostReply;
      try {
        reply = JSON.parse(String(raw)) as HostReply;
      } catch (error) {
        // The engine throws a RangeError when it cannot make room for the answer's text.
        throw error instanceof RangeError ? "out of memory" : `malformed answer to ${command}`;
      }
      if ("error" in reply) throw reply.error;
      if ("held" in reply) return fetchHeldAnswer(reply.held, command) as Promise<T>;
      return reply.ok as T;
    },
    (failure: unknown) => {
      throw typeof failure === "string" ? failure : String((failure as Error)?.message ?? failure);
    },
  );
}
