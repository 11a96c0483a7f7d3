// A long document's text goes from the page to the render workers. Copying a
// string between threads costs the page far more than handing over the bytes
// it was decoded from, which moves them without a copy; and a worker that
// gets the bytes while they arrive can plan the text before the last of them
// is in. So whoever wants a long answer's bytes as they come (the renderer)
// says so here, and the bridge passes each chunk on once it has decoded it.

/** Receives one long answer's bytes, chunk by chunk, then its decoded text. */
export interface ArrivingTextSink {
  /** The next chunk, already decoded by the page: the sink may keep or transfer it. */
  chunk(bytes: Uint8Array): void;
  end(text: string): void;
  failed(): void;
}

let receiver: (() => ArrivingTextSink | undefined) | undefined;

/** Names who gets each long answer as it arrives; `undefined` nobody. */
export function receiveArrivingTexts(start: (() => ArrivingTextSink | undefined) | undefined) {
  receiver = start;
}

/** Where the bytes of a long answer that starts arriving now go, if anywhere. */
export function arrivingTextSink(): ArrivingTextSink | undefined {
  return receiver?.();
}

/** Decodes a text from the host as the host holds it: a byte-order mark at its start stays. */
export function hostTextDecoder(): TextDecoder {
  return new TextDecoder("utf-8", { ignoreBOM: true });
}

/** The text of `chunks`, decoded as the page decodes them when they arrive. */
export function decodeChunks(chunks: readonly Uint8Array[]): string {
  const decoder = hostTextDecoder();
  const texts = chunks.map((chunk) => decoder.decode(chunk, { stream: true }));
  texts.push(decoder.decode());
  return texts.join("");
}

/** What to transfer with `chunks`: each buffer once, as a transfer list allows. */
export function buffersOf(chunks: readonly Uint8Array[]): ArrayBuffer[] {
  return [...new Set(chunks.map((chunk) => chunk.buffer as ArrayBuffer))];
}
