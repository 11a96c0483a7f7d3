import { afterEach, describe, expect, it } from "vitest";
import { HelperPieces } from "./helperPieces";
import type { HelperMessage } from "./renderProtocol";

const ports: MessagePort[] = [];
afterEach(() => ports.splice(0).forEach((port) => port.close()));

// Two helpers, each sending over a port of its own, as the render worker
// wires them.
function helperChannel() {
  const channels = [new MessageChannel(), new MessageChannel()];
  for (const channel of channels) ports.push(channel.port1, channel.port2);
  const pieces = new HelperPieces(2);
  channels.forEach((channel, slot) => {
    channel.port1.onmessage = ({ data }: MessageEvent<HelperMessage>) => pieces.receive(slot, data);
  });
  const sendFrom = (slot: number) => (message: HelperMessage) =>
    channels[slot].port2.postMessage(message);
  return { pieces, send: sendFrom(0), sendFromSecond: sendFrom(1) };
}

// The piece at offset `start`, one character long.
const piece = (start: number): HelperMessage => ({
  kind: "parsed",
  start,
  length: 1,
  labels: { links: [], footnotes: [] },
  definitions: { links: new Map(), footnotes: new Map() },
  html: "<hr>",
  footnotes: [],
  marker: "qv0",
});

// Resolves to "waiting" when `promise` has not settled after the helper's
// messages had every chance to arrive.
async function settledSoon(promise: Promise<void>) {
  const later = new Promise<string>((resolve) => setTimeout(() => resolve("waiting"), 50));
  return Promise.race([promise.then(() => "settled"), later]);
}

describe("HelperPieces", () => {
  it("waits for the helper's pieces only, and hands each one over once", async () => {
    const { pieces, send } = helperChannel();
    expect(await settledSoon(pieces.awaitPiece(0, 2))).toBe("settled"); // no such helper
    const waiting = pieces.awaitPiece(1, 0);
    expect(await settledSoon(waiting)).toBe("waiting");
    send(piece(1));
    expect(await settledSoon(waiting)).toBe("settled");
    expect(pieces.take(1, 1, 0)?.html).toBe("<hr>");
    expect(pieces.take(1, 1, 0)).toBeUndefined();
  });

  it.each([
    ["another helper", 1, 1],
    ["a piece of another length", 0, 2],
  ])("does not hand over a piece from %s", async (_case, slot, length) => {
    const { pieces, send } = helperChannel();
    send(piece(4));
    await pieces.awaitPiece(4, 0);
    expect(pieces.take(4, length, slot)).toBeUndefined();
  });

  it("does not wait for a piece the renderer already needed, nor keep it when it comes", async () => {
    const { pieces, send } = helperChannel();
    expect(pieces.take(3, 1, 0)).toBeUndefined(); // parsed out of turn by the renderer itself
    expect(await settledSoon(pieces.awaitPiece(3, 0))).toBe("settled");
    send(piece(3));
    await settledSoon(pieces.awaitPiece(5, 0));
    expect(pieces.take(3, 1, 0)).toBeUndefined();
  });

  it.each([
    [
      "the helper has finished",
      (help: ReturnType<typeof helperChannel>) => help.send({ kind: "finished" }),
    ],
    ["the helper is lost", (help: ReturnType<typeof helperChannel>) => help.pieces.lost(0)],
  ])("stops waiting for a helper's pieces once %s, and only for its own", async (_case, end) => {
    const help = helperChannel();
    const waiting = help.pieces.awaitPiece(5, 0);
    end(help);
    expect(await settledSoon(waiting)).toBe("settled");
    expect(await settledSoon(help.pieces.awaitPiece(7, 0))).toBe("settled");
    const theOthers = help.pieces.awaitPiece(6, 1);
    expect(await settledSoon(theOthers)).toBe("waiting");
    help.sendFromSecond(piece(6));
    expect(await settledSoon(theOthers)).toBe("settled");
    expect(help.pieces.take(6, 1, 1)).toBeDefined();
  });

  it("takes each helper's pieces as they come, whichever sends first", async () => {
    const { pieces, send, sendFromSecond } = helperChannel();
    sendFromSecond(piece(2));
    send(piece(1));
    await pieces.awaitPiece(1, 0);
    await pieces.awaitPiece(2, 1);
    expect(pieces.take(1, 1, 0)).toBeDefined();
    expect(pieces.take(2, 1, 1)).toBeDefined();
  });

  it("has nothing to wait for without a helper", async () => {
    expect(await settledSoon(new HelperPieces(0).awaitPiece(1, 0))).toBe("settled");
  });
});
