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

type HostReply = { ok: unknown } | { held: string } | { heldList: string } | { error: string };

// Where the host keeps a long answer (a document's text) for the page to
// fetch, rather than sending it as a message.
const HELD_ANSWER_PATH = "/.answer/";

// Reads a held answer as it arrives, handing each chunk of bytes and its
// decoded text to `take`; `take` gets the decoder's last text, with no bytes,
// at the end.
async function readHeldAnswer(
  token: string,
  command: string,
  take: (text: string, bytes?: Uint8Array) => void,
): Promise<void> {
  const decoder = hostTextDecoder();
  try {
    const response = await fetch(HELD_ANSWER_PATH + encodeURIComponent(token));
    if (!response.ok || !response.body) throw new Error(response.statusText);
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      take(decoder.decode(value, { stream: true }), value);
    }
  } catch {
    throw `the answer to ${command} could not be fetched`;
  }
  take(decoder.decode());
}

// What a failure to take an answer in is told as. The engine throws a
// RangeError when it cannot make room for a text.
const answerFailure = (error: unknown, command: string) =>
  error instanceof RangeError ? "out of memory" : `malformed answer to ${command}`;

// The text is decoded chunk by chunk as it arrives: decoding 20 MB at once
// would hold the page for over 100 ms.
async function fetchHeldAnswer(token: string, command: string): Promise<string> {
  const texts: string[] = [];
  const chunks: Uint8Array[] = [];
  await readHeldAnswer(token, command, (text, bytes) => {
    texts.push(text);
    if (bytes) chunks.push(bytes);
  });
  try {
    const text = texts.join("");
    keepTextBytes(text, chunks);
    return text;
  } catch (error) {
    throw answerFailure(error, command);
  }
}

// A held list is each text followed by a NUL. It is split as it arrives, so
// that taking in a large folder's paths is spread over many frames instead
// of one long parse.
async function fetchHeldList(token: string, command: string): Promise<string[]> {
  const texts: string[] = [];
  let unended = "";
  await readHeldAnswer(token, command, (text) => {
    const pieces = (unended + text).split("\0");
    unended = pieces.pop()!;
    for (const piece of pieces) texts.push(piece);
  });
  if (unended !== "") throw answerFailure(null, command);
  return texts;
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
        throw answerFailure(error, command);
      }
      if ("error" in reply) throw reply.error;
      if ("held" in reply) return fetchHeldAnswer(reply.held, command) as Promise<T>;
      if ("heldList" in reply) return fetchHeldList(reply.heldList, command) as Promise<T>;
      return reply.ok as T;
    },
    (failure: unknown) => {
      throw typeof failure === "string" ? failure : String((failure as Error)?.message ?? failure);
    },
  );
}
