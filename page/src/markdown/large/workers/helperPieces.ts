import type { HelperMessage } from "./renderProtocol";
import type { ParsedElsewhere } from "../convert";

// A helper that says nothing for this long is given up on.
const HELPER_PATIENCE_MS = 5_000;

type Parsed = Extract<HelperMessage, { kind: "parsed" }>;

/**
 * The pieces that helper workers send, keyed by where they start in the
 * text, as the render worker takes them: each piece once, only from the
 * helper that was given it, and waiting for one only while that helper can
 * still send it.
 */
export class HelperPieces {
  private readonly ready = new Map<number, { slot: number; parsed: Parsed }>();
  // Pieces the renderer has needed: parsed by now, here or by a helper.
  private readonly needed = new Set<number>();
  private readonly finished: boolean[];
  private wake: (() => void) | undefined;

  constructor(helpers: number) {
    this.finished = Array.from({ length: helpers }, () => false);
  }

  /** What helper `slot` sent. */
  receive(slot: number, message: HelperMessage) {
    if (message.kind === "finished") this.finished[slot] = true;
    else if (!this.needed.has(message.start))
      this.ready.set(message.start, { slot, parsed: message });
    this.wake?.();
  }

  /** The helper in `slot` is gone: its pieces are no longer waited for. */
  lost(slot: number) {
    if (slot in this.finished) this.receive(slot, { kind: "finished" });
  }

  /** The piece of `length` characters at `start`, if helper `slot` sent it. */
  take(start: number, length: number, slot: number | undefined): ParsedElsewhere | undefined {
    this.needed.add(start);
    const found = this.ready.get(start);
    this.ready.delete(start);
    return found?.slot === slot && found?.parsed.length === length ? found.parsed : undefined;
  }

  private mayStillCome(start: number, slot: number): boolean {
    return (
      slot in this.finished &&
      !this.finished[slot] &&
      !this.needed.has(start) &&
      !this.ready.has(start)
    );
  }

  /** Waits until helper `slot`'s piece at `start` is in, unless it will never come. */
  async awaitPiece(start: number, slot: number) {
    while (this.mayStillCome(start, slot)) {
      const heard = await new Promise<boolean>((resolve) => {
        const timer = setTimeout(() => resolve(false), HELPER_PATIENCE_MS);
        this.wake = () => {
          clearTimeout(timer);
          resolve(true);
        };
      });
      this.wake = undefined;
      if (!heard) this.finished[slot] = true;
    }
  }
}
