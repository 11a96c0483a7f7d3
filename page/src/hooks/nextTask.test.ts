import { describe, expect, it } from "vitest";
import { nextTask } from "./nextTask";

const drained = () => new Promise((resolve) => setTimeout(resolve, 20));

describe("tasks of their own", () => {
  it("run after the code that queued them, in order, each once", async () => {
    const ran: string[] = [];
    nextTask(() => ran.push("satu"));
    nextTask(() => ran.push("dua"));
    ran.push("now");
    await drained();
    expect(ran).toEqual(["now", "satu", "dua"]);
  });

  it("cancelled, does not run, and leaves another task of the same function queued", async () => {
    let runs = 0;
    const count = () => (runs += 1);
    const cancel = nextTask(count);
    nextTask(count);
    cancel();
    await drained();
    expect(runs).toBe(1);
  });

  it("each in a task of its own: what one leaves for after it runs before the next", async () => {
    const ran: string[] = [];
    nextTask(() => {
      void Promise.resolve().then(() => ran.push("after the first"));
      ran.push("first");
    });
    nextTask(() => ran.push("second"));
    await drained();
    expect(ran).toEqual(["first", "after the first", "second"]);
  });
});
