import { afterEach, describe, expect, it, vi } from "vitest";
import { generateDocument } from "../../../../../bench/generate-document.mjs";
import type { HelpRequest, RenderReply, RenderRequest } from "./renderProtocol";
import {
  prepareRenderWorker,
  setRenderWorkerFactory,
  startRenderJob,
  type RenderJobHandlers,
} from "./renderJob";
import type { HtmlPart } from "../convert";
import { decodeChunks, keepTextBytes } from "../../../host/textBytes";

interface Recorded {
  parts: HtmlPart[];
  outcome: Promise<"done" | string>;
  handlers: RenderJobHandlers;
}

function recorder(): Recorded {
  const parts: HtmlPart[] = [];
  let settle!: (outcome: "done" | string) => void;
  const outcome = new Promise<"done" | string>((resolve) => (settle = resolve));
  return {
    parts,
    outcome,
    handlers: { part: (part) => parts.push(part), done: () => settle("done"), failed: settle },
  };
}

// Stands in for the render worker: records what the page asks of it and
// answers only when the test says so.
class FakeWorker {
  static made: FakeWorker[] = [];
  requests: RenderRequest[] = [];
  transfers: Transferable[][] = [];
  terminated = false;
  onmessage: ((event: MessageEvent<RenderReply>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;

  constructor() {
    FakeWorker.made.push(this);
  }
  postMessage(request: RenderRequest, transfer: Transferable[] = []) {
    this.requests.push(request);
    this.transfers.push(transfer);
  }
  terminate() {
    this.terminated = true;
  }
  reply(reply: RenderReply) {
    this.onmessage?.({ data: reply } as MessageEvent<RenderReply>);
  }
  fail(message: string) {
    this.onerror?.({ message, preventDefault() {} } as ErrorEvent);
  }
}

const somePart: HtmlPart = {
  kind: "piece",
  index: 0,
  html: "<p>x</p>",
  sourceLines: 1,
};

function useFakeWorkers() {
  FakeWorker.made = [];
  setRenderWorkerFactory(() => new FakeWorker() as unknown as Worker);
}

// Fake workers on a machine of `cores` processors, with helpers allowed.
function useFakeWorkersWithHelpers(cores: number) {
  vi.stubGlobal("navigator", { hardwareConcurrency: cores });
  FakeWorker.made = [];
  setRenderWorkerFactory(() => new FakeWorker() as unknown as Worker, { helpers: true });
}

afterEach(() => {
  setRenderWorkerFactory(undefined);
  vi.unstubAllGlobals();
});

describe("a render job on the page's own thread", () => {
  const text = generateDocument({ size: 120_000, seed: 2 });

  it("delivers every piece, then ends", async () => {
    setRenderWorkerFactory(undefined);
    const job = recorder();
    startRenderJob(text, job.handlers);
    expect(await job.outcome).toBe("done");
    expect(job.parts.filter((part) => part.kind === "piece").length).toBeGreaterThan(3);
  }, 60_000);

  it("stops at the next piece once cancelled", async () => {
    setRenderWorkerFactory(undefined);
    const cancelled = recorder();
    const running = startRenderJob(text, {
      ...cancelled.handlers,
      part(part) {
        cancelled.handlers.part(part);
        running.cancel();
      },
    });
    // A whole job on the same queue ends after every step of the cancelled one would have.
    const whole = recorder();
    startRenderJob(text, whole.handlers);
    await whole.outcome;
    expect(cancelled.parts).toHaveLength(1);
    const settled = await Promise.race([cancelled.outcome, Promise.resolve("unsettled")]);
    expect(settled).toBe("unsettled");
  }, 60_000);
});

describe("a render job in a worker", () => {
  it("passes on the worker's parts and reuses the worker for the next job", async () => {
    useFakeWorkers();
    const first = recorder();
    startRenderJob("first", first.handlers);
    const [worker] = FakeWorker.made;
    const { job } = worker.requests[0];
    expect(worker.requests[0].source).toEqual({ text: "first" });
    worker.reply({ job, kind: "part", part: somePart });
    worker.reply({ job, kind: "done" });
    expect(await first.outcome).toBe("done");
    expect(first.parts).toEqual([somePart]);

    startRenderJob("second", recorder().handlers);
    expect(FakeWorker.made).toHaveLength(1);
    expect(worker.requests.map((request) => request.source)).toEqual([
      { text: "first" },
      { text: "second" },
    ]);
  });

  it("replaces a worker that rendered a multi-megabyte document with a fresh, warmed one", async () => {
    useFakeWorkers();
    const large = recorder();
    startRenderJob("x".repeat(3 * 1024 * 1024), large.handlers);
    const [worker] = FakeWorker.made;
    worker.reply({ job: worker.requests[0].job, kind: "done" });
    expect(await large.outcome).toBe("done");
    expect(worker.terminated).toBe(true);
    const [, fresh] = FakeWorker.made;
    expect(fresh.requests).toEqual([{ warmUp: true }]);

    startRenderJob("next", recorder().handlers);
    expect(FakeWorker.made).toHaveLength(2);
    expect(fresh.requests.at(-1)?.source).toEqual({ text: "next" });
  });

  it("terminates the worker when cancelled and ignores anything it still sends", () => {
    useFakeWorkers();
    const abandoned = recorder();
    const running = startRenderJob("text", abandoned.handlers);
    const [worker] = FakeWorker.made;
    running.cancel();
    expect(worker.terminated).toBe(true);
    worker.reply({ job: worker.requests[0].job, kind: "part", part: somePart });
    expect(abandoned.parts).toEqual([]);

    startRenderJob("next", recorder().handlers);
    expect(FakeWorker.made).toHaveLength(2);
  });

  it("ignores replies that belong to another job", () => {
    useFakeWorkers();
    const current = recorder();
    startRenderJob("text", current.handlers);
    const [worker] = FakeWorker.made;
    worker.reply({ job: worker.requests[0].job + 100, kind: "part", part: somePart });
    expect(current.parts).toEqual([]);
  });

  it("reports a failure the worker answers", async () => {
    useFakeWorkers();
    const failing = recorder();
    startRenderJob("text", failing.handlers);
    const [worker] = FakeWorker.made;
    worker.reply({ job: worker.requests[0].job, kind: "failed", message: "broken piece" });
    expect(await failing.outcome).toBe("broken piece");
  });

  it("renders on the page's thread when the worker cannot start", async () => {
    useFakeWorkers();
    const job = recorder();
    startRenderJob("# Title\n\ntext\n", job.handlers);
    FakeWorker.made[0].fail("script did not load");
    expect(await job.outcome).toBe("done");
    expect(job.parts).toHaveLength(1);
    expect(FakeWorker.made[0].terminated).toBe(true);
  });

  it("has a second worker parse alongside, ends it with the job, and reports its loss", async () => {
    useFakeWorkersWithHelpers(2);
    const first = recorder();
    startRenderJob("text", first.handlers);
    const [renderer, helper] = FakeWorker.made;
    const request = renderer.requests[0];
    const help = helper.requests[0] as unknown as HelpRequest;
    // The helper's pieces come from the render worker.
    expect(Object.keys(help)).toEqual(["port"]);

    // The helper's port and the render worker's are the two ends of one channel.
    expect(request.helpers).toHaveLength(1);
    const arrived = new Promise(
      (resolve) => (request.helpers[0].onmessage = (event) => resolve(event.data)),
    );
    help.port.postMessage({ kind: "finished" });
    expect(await arrived).toEqual({ kind: "finished" });
    help.port.close();

    helper.fail("crashed");
    expect(helper.terminated).toBe(true);
    expect(renderer.requests[1]).toEqual({ job: request.job, helperLost: 0 });
    renderer.reply({ job: request.job, kind: "done" });
    expect(await first.outcome).toBe("done");

    const second = recorder();
    startRenderJob("more", second.handlers);
    const secondHelper = FakeWorker.made[2];
    expect(secondHelper.terminated).toBe(false);
    renderer.reply({ job: renderer.requests[2].job, kind: "done" });
    expect(await second.outcome).toBe("done");
    expect(secondHelper.terminated).toBe(true);
  });

  it("has helpers only read the block pass of a very long text", () => {
    useFakeWorkersWithHelpers(2);
    const jobRequest = (worker: FakeWorker) => worker.requests.find((request) => "job" in request)!;
    const longest = 8 * 1024 * 1024;

    startRenderJob("x".repeat(longest), recorder().handlers);
    const [renderer] = FakeWorker.made;
    expect(FakeWorker.made).toHaveLength(2);
    expect(jobRequest(renderer).helpers).toHaveLength(1);
    renderer.reply({ job: jobRequest(renderer).job, kind: "done" });

    // A fresh render worker replaced the one that rendered so much text.
    const workersBefore = FakeWorker.made.length;
    startRenderJob("x".repeat(longest + 1), recorder().handlers);
    expect(FakeWorker.made).toHaveLength(workersBefore + 1);
    const request = jobRequest(FakeWorker.made.at(-2)!);
    expect(request.helpers).toHaveLength(1);
    expect(request.onlyCuts).toBe(true);
  });

  it("has one helper read the block pass of a text too long for helpers, and lets it go once it has", async () => {
    useFakeWorkersWithHelpers(4);
    prepareRenderWorker();
    const [, ...helpers] = FakeWorker.made;
    expect(helpers).toHaveLength(3);
    const long = recorder();
    startRenderJob("x".repeat(8 * 1024 * 1024 + 1), long.handlers);
    const renderer = FakeWorker.made[0];
    const job = renderer.requests[1] as RenderRequest;
    expect(job.helpers).toHaveLength(1);
    expect(job.onlyCuts).toBe(true);
    // It reads the block pass beside the render worker, then goes; the
    // others go at once.
    expect(helpers.map((helper) => helper.terminated)).toEqual([false, true, true]);
    renderer.reply({ job: job.job, kind: "helperDone", slot: 0 });
    expect(helpers.every((helper) => helper.terminated)).toBe(true);
    // None is made ready while it renders; the next document's view after it
    // makes them ready again.
    prepareRenderWorker();
    const alive = () => FakeWorker.made.filter((worker) => !worker.terminated);
    expect(alive()).toHaveLength(1);
    renderer.reply({ job: job.job, kind: "done" });
    expect(await long.outcome).toBe("done");
    prepareRenderWorker();
    // A fresh render worker in place of the one that rendered it, and three helpers.
    expect(alive()).toHaveLength(4);
  });

  it("ends each helper as soon as it has sent all it will, before the job ends", async () => {
    useFakeWorkersWithHelpers(4);
    prepareRenderWorker();
    const [renderer, ...helpers] = FakeWorker.made;
    const job = recorder();
    startRenderJob(generateDocument({ size: 200_000, seed: 4 }), job.handlers);
    const { job: id } = renderer.requests[1] as RenderRequest;
    renderer.reply({ job: id, kind: "helperDone", slot: 1 });
    expect(helpers.map((helper) => helper.terminated)).toEqual([false, true, false]);
    renderer.reply({ job: id, kind: "part", part: somePart });
    expect(job.parts).toEqual([somePart]);
    renderer.reply({ job: id, kind: "done" });
    expect(await job.outcome).toBe("done");
    expect(helpers.every((helper) => helper.terminated)).toBe(true);
  });

  it("makes no worker ready while a job renders, and makes them ready after it", async () => {
    useFakeWorkersWithHelpers(4);
    const job = recorder();
    startRenderJob("text", job.handlers);
    expect(FakeWorker.made).toHaveLength(4);
    // A newly shown document's view asks while the job is still rendering.
    prepareRenderWorker();
    expect(FakeWorker.made).toHaveLength(4);
    const renderer = FakeWorker.made[0];
    renderer.reply({ job: (renderer.requests[0] as RenderRequest).job, kind: "done" });
    expect(await job.outcome).toBe("done");
    prepareRenderWorker();
    // The render worker is kept; three fresh helpers are made and warmed.
    expect(FakeWorker.made).toHaveLength(7);
    expect(FakeWorker.made.slice(4).map((worker) => worker.requests)).toEqual(
      Array.from({ length: 3 }, () => [{ warmUp: true }]),
    );
  });

  it.each([2, 4])(
    "on %i cores makes every worker of a job ready and warm ahead of it, then uses them",
    (cores) => {
      useFakeWorkersWithHelpers(cores);
      prepareRenderWorker();
      prepareRenderWorker();
      expect(FakeWorker.made.map((worker) => worker.requests)).toEqual(
        Array.from({ length: cores }, () => [{ warmUp: true }]),
      );

      startRenderJob("text", recorder().handlers);
      expect(FakeWorker.made).toHaveLength(cores);
      const [renderer, ...helpers] = FakeWorker.made;
      expect(renderer.requests[1]).toMatchObject({ source: { text: "text" } });
      for (const helper of helpers) expect(Object.keys(helper.requests[1])).toEqual(["port"]);
    },
  );

  it.each([
    [1, 0],
    [3, 2],
    [4, 3],
    [16, 5],
  ])("on %i cores starts %i helpers, each with its own port", (cores, helpers) => {
    useFakeWorkersWithHelpers(cores);
    startRenderJob("text", recorder().handlers);
    const [renderer, ...others] = FakeWorker.made;
    const request = renderer.requests[0];
    expect(others).toHaveLength(helpers);
    expect(request.helpers).toHaveLength(helpers);
    for (const helper of others) {
      expect(helper.transfers[0]).toEqual([(helper.requests[0] as unknown as HelpRequest).port]);
    }
    expect(renderer.transfers[0]).toEqual(request.helpers);
    // Losing one helper names its slot; the others go on.
    others.at(-1)?.fail("crashed");
    if (helpers > 0)
      expect(renderer.requests[1]).toEqual({ job: request.job, helperLost: helpers - 1 });
    expect(others.slice(0, -1).every((helper) => !helper.terminated)).toBe(true);
  });

  it("hands the render worker the bytes the text came from, without a copy, once", async () => {
    useFakeWorkersWithHelpers(2);
    const text = "\uFEFF# Judul\r\nteks é 漢字\n";
    const bytes = new TextEncoder().encode(text);
    const chunks = [bytes.subarray(0, 20), bytes.subarray(20)];
    keepTextBytes(text, chunks);

    startRenderJob(text, recorder().handlers);
    const [renderer] = FakeWorker.made;
    const { source, helpers: ports } = renderer.requests[0];
    expect(source).toEqual({ chunks });
    if (!("chunks" in source)) return;
    expect(source.chunks[0]).toBe(chunks[0]);
    expect(decodeChunks(source.chunks)).toBe(text);
    // Both chunks share one buffer, which is listed once.
    expect(renderer.transfers[0]).toEqual([...ports, bytes.buffer]);

    // The bytes went with the first job: a second one gets the text itself.
    startRenderJob(text, recorder().handlers);
    expect(FakeWorker.made[2].requests[0].source).toEqual({ text });
  });
});
