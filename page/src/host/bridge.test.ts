// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke } from "./bridge";
import { decodeChunks, takeTextBytes } from "./textBytes";

// An answer the engine cannot turn into a string, as when it has no room for a huge document.
const unreadableAnswer = {
  toString(): string {
    throw new RangeError("Out of memory");
  },
};

function installHandler(postMessage: (message: string) => Promise<unknown>): string[] {
  const sent: string[] = [];
  window.webkit = {
    messageHandlers: {
      quillview: {
        postMessage: (message) => {
          sent.push(message);
          return postMessage(message);
        },
      },
    },
  };
  return sent;
}

afterEach(() => {
  delete window.webkit;
  vi.unstubAllGlobals();
});

describe("invoke", () => {
  it("sends the command with its arguments as one JSON text", async () => {
    const sent = installHandler(() => Promise.resolve('{"ok":null}'));
    await invoke("read_md_file", { path: "/a.md" });
    await invoke("get_sample_path");
    expect(sent.map((message) => JSON.parse(message))).toEqual([
      { command: "read_md_file", args: { path: "/a.md" } },
      { command: "get_sample_path", args: {} },
    ]);
  });

  it.each([
    ["a text", '{"ok":"# Judul\\n"}', "# Judul\n"],
    ["a list of texts", '{"ok":["/a.md","/b.md"]}', ["/a.md", "/b.md"]],
    ["nothing", '{"ok":null}', null],
  ])("resolves with the decoded answer: %s", async (_case, raw, expected) => {
    installHandler(() => Promise.resolve(raw));
    await expect(invoke("any")).resolves.toEqual(expected);
  });

  it.each<[string, () => Promise<unknown>, string]>([
    ["the host's error text", () => Promise.resolve('{"error":"out of memory"}'), "out of memory"],
    [
      "an answer too big for the engine to hold",
      () => Promise.resolve(unreadableAnswer),
      "out of memory",
    ],
    ["an answer that is not JSON", () => Promise.resolve("{"), "malformed answer to read_md_file"],
    ["a refused message, as its text", () => Promise.reject("refused"), "refused"],
    ["a failed message, as its message", () => Promise.reject(new Error("gone")), "gone"],
  ])("rejects with a text: %s", async (_case, answer, expected) => {
    installHandler(answer);
    await expect(invoke("read_md_file", { path: "/a.md" })).rejects.toBe(expected);
  });

  it("rejects with a text when no host is there", async () => {
    await expect(invoke("get_sample_path")).rejects.toBe(
      "the host is not reachable (command get_sample_path)",
    );
  });

  it("fetches a long answer that the host holds, keeping its bytes as they are", async () => {
    const fetched: string[] = [];
    const text = "\uFEFF# Panjang\r\nteks é 漢字\n";
    const bytes = new TextEncoder().encode(text);
    // Chunks that cut through a character of two bytes and one of three.
    const cuts = [0, 1, 20, 23, bytes.length];
    const body = new ReadableStream<Uint8Array>({
      start(controller) {
        for (let i = 1; i < cuts.length; i += 1)
          controller.enqueue(bytes.slice(cuts[i - 1], cuts[i]));
        controller.close();
      },
    });
    vi.stubGlobal("fetch", (address: string) => {
      fetched.push(address);
      return Promise.resolve(new Response(body));
    });
    installHandler(() => Promise.resolve('{"held":"0123abcd"}'));
    const answer = await invoke<string>("read_md_file", { path: "/a.md" });
    expect(answer).toBe(text);
    expect(fetched).toEqual(["/.answer/0123abcd"]);
    // The bytes stay with the text for the render workers, once.
    const kept = takeTextBytes(answer) ?? [];
    expect(kept.flatMap((chunk) => Array.from(chunk))).toEqual(Array.from(bytes));
    expect(decodeChunks(kept)).toBe(text);
    expect(takeTextBytes(answer)).toBeUndefined();
  });

  // A response whose body arrives as `bytes` cut at `cuts`.
  const responseIn = (bytes: Uint8Array, cuts: number[]) =>
    new Response(
      new ReadableStream<Uint8Array>({
        start(controller) {
          for (let i = 1; i < cuts.length; i += 1)
            controller.enqueue(bytes.slice(cuts[i - 1], cuts[i]));
          controller.close();
        },
      }),
    );

  it.each<[string, string, number[], string[]]>([
    // Cut inside a path, right after an end and inside a character of two bytes.
    [
      "across chunks",
      "/d/a.md\0/d/über.md\0/d/c.md\0",
      [0, 3, 8, 12, 28],
      ["/d/a.md", "/d/über.md", "/d/c.md"],
    ],
    ["with an empty text kept", "/a.md\0\0/b.md\0", [0, 6, 7, 14], ["/a.md", "", "/b.md"]],
    ["in one chunk", "/only.md\0", [0, 9], ["/only.md"]],
    ["empty", "", [0], []],
  ])(
    "fetches a list the host holds, each text ended by a NUL: %s",
    async (_case, held, cuts, expected) => {
      const fetched: string[] = [];
      const bytes = new TextEncoder().encode(held);
      vi.stubGlobal("fetch", (address: string) => {
        fetched.push(address);
        return Promise.resolve(responseIn(bytes, cuts));
      });
      installHandler(() => Promise.resolve('{"heldList":"0123abcd"}'));
      await expect(invoke<string[]>("get_file_list", { path: "/d" })).resolves.toEqual(expected);
      expect(fetched).toEqual(["/.answer/0123abcd"]);
    },
  );

  it("rejects a held list whose last text is not ended", async () => {
    const bytes = new TextEncoder().encode("/a.md\0/b.m");
    vi.stubGlobal("fetch", () => Promise.resolve(responseIn(bytes, [0, bytes.length])));
    installHandler(() => Promise.resolve('{"heldList":"0123abcd"}'));
    await expect(invoke("get_file_list", { path: "/d" })).rejects.toBe(
      "malformed answer to get_file_list",
    );
  });

  it.each<[string, () => Promise<Response>]>([
    ["the host no longer holds it", () => Promise.resolve(new Response("", { status: 404 }))],
    ["the fetch fails", () => Promise.reject(new TypeError("Load failed"))],
  ])("rejects a held answer with a text when %s", async (_case, answer) => {
    vi.stubGlobal("fetch", answer);
    installHandler(() => Promise.resolve('{"held":"0123abcd"}'));
    await expect(invoke("read_md_file", { path: "/a.md" })).rejects.toBe(
      "the answer to read_md_file could not be fetched",
    );
  });
});
