// A long document's text goes from the page to the render workers. Copying a
// string between threads costs the page far more than handing over the bytes
// it was decoded from, which moves them without a copy. So the bytes of the
// last long answer are kept with its text, as they arrived, and a worker
// decodes them itself. One text at a time: a later answer replaces it.

let kept: { text: string; chunks: Uint8Array[] } | undefined;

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

export function keepTextBytes(text: string, chunks: Uint8Array[]) {
  kept = { text, chunks };
}

/** The bytes `text` was decoded from, if they are still kept; handed over once. */
export function takeTextBytes(text: string): Uint8Array[] | undefined {
  if (kept === undefined || kept.text.length !== text.length || kept.text !== text)
    return undefined;
  const { chunks } = kept;
  kept = undefined;
  return chunks;
}

/** What to transfer with `chunks`: each buffer once, as a transfer list allows. */
export function buffersOf(chunks: readonly Uint8Array[]): ArrayBuffer[] {
  return [...new Set(chunks.map((chunk) => chunk.buffer as ArrayBuffer))];
}
