import type { HelperMessage } from "./renderProtocol";
import type { ParsedElsewhere } from "./convert";

// A helper that says nothing for this long is given up on.
const HELPER_PATIENCE_MS = 5_000;

/**
 * The pieces that helper workers send, one port each, as the render worker
 * takes them: each piece once, and waiting for one only while its helper can
 * still send it.
 */
export class HelperPieces {
  private readonly ready = new Map<number, ParsedElsewhere>();
  // Pieces the renderer has needed: parsed by now, here or by a helper.
  private readonly needed = new Set<number>();
  // The slot of the helper that parses each piece of a share.
  private readonly owner = new Map<number, number>();
  private readonly finished: boolean[];
  private wake: (() => void) | undefined;

  /** `shares[slot]`: the pieces the helper on `ports[slot]` parses. */
  constructor(ports: readonly MessagePort[], shares: readonly ReadonlySet<number>[]) {
    this.finished = ports.map(() => false);
    ports.forEach((port, slot) => {
      for (const index of shares[slot] ?? []) this.owner.set(index, slot);
      port.onmessage = ({ data }: MessageEvent<HelperMessage>) => this.receive(slot, data);
    });
  }

  private receive(slot: number, message: HelperMessage) {
    if (message.kind === "finished") this.finished[slot] = true;
    else if (!this.needed.has(message.index)) this.ready.set(message.index, message);
    this.wake?.();
  }

  /** The helper in `slot` is gone: its pieces are no longer waited for. */
  lost(slot: number) {
    if (slot in this.finished) this.receive(slot, { kind: "finished" });
  }

  take = (index: number): ParsedElsewhere | undefined => {
    this.needed.add(index);
    const found = this.ready.get(index);
    this.ready.delete(index);
    return found;
  };

  private mayStillCome(index: number): boolean {
    const slot = this.owner.get(index);
    return (
      slot !== undefined &&
      !this.finished[slot] &&
      !this.needed.has(index) &&
      !this.ready.has(index)
    );
  }

  /** Waits until a helper's piece `index` is in, unless it will never come. */
  async awaitPiece(index: number) {
    while (this.mayStillCome(index)) {
      const heard = await new Promise<boolean>((resolve) => {
        const timer = setTimeout(() => resolve(false), HELPER_PATIENCE_MS);
        this.wake = () => {
          clearTimeout(timer);
          resolve(true);
        };
      });
      this.wake = undefined;
      if (!heard) this.finished[this.owner.get(index)!] = true;
    }
  }
}
