import type { HelperMessage } from "./renderProtocol";
import type { ParsedElsewhere } from "./renderPieces";

// A helper that says nothing for this long is given up on.
const HELPER_PATIENCE_MS = 5_000;

/**
 * The pieces a helper worker sends over `port`, as the render worker takes
 * them: each piece once, and waiting for one only while it can still come.
 */
export class HelperPieces {
  private readonly ready = new Map<number, ParsedElsewhere>();
  // Pieces the renderer has needed: parsed by now, here or by the helper.
  private readonly needed = new Set<number>();
  private finished: boolean;
  private wake: (() => void) | undefined;

  /** `share`: the pieces the helper parses. */
  constructor(
    port: MessagePort | undefined,
    private readonly share: ReadonlySet<number>,
  ) {
    this.finished = port === undefined;
    if (port) port.onmessage = ({ data }: MessageEvent<HelperMessage>) => this.receive(data);
  }

  private receive(message: HelperMessage) {
    if (message.kind === "finished") this.finished = true;
    else if (!this.needed.has(message.index)) this.ready.set(message.index, message);
    this.wake?.();
  }

  lost() {
    this.receive({ kind: "finished" });
  }

  take = (index: number): ParsedElsewhere | undefined => {
    this.needed.add(index);
    const found = this.ready.get(index);
    this.ready.delete(index);
    return found;
  };

  /** Waits until the helper's piece `index` is in, unless it will never come. */
  async awaitPiece(index: number) {
    while (
      !this.finished &&
      this.share.has(index) &&
      !this.needed.has(index) &&
      !this.ready.has(index)
    ) {
      const heard = await new Promise<boolean>((resolve) => {
        const timer = setTimeout(() => resolve(false), HELPER_PATIENCE_MS);
        this.wake = () => {
          clearTimeout(timer);
          resolve(true);
        };
      });
      this.wake = undefined;
      if (!heard) this.finished = true;
    }
  }
}
