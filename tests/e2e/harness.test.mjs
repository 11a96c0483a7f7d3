// The harness's own stand-ins, checked without the program: when an opener
// test fails, this tells whether the program or the stand-in is at fault.

import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { once } from "node:events";
import path from "node:path";
import { createInterface } from "node:readline";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { openerLog, registerOpenerHandler, waitFor } from "./index.mjs";
import { bindKeysFor } from "./lib/file-dialog.mjs";
import { makeHome } from "./lib/temp-home.mjs";

const run = promisify(execFile);
const COUNT_KEYMAP_CHANGES = path.join(
  path.dirname(fileURLToPath(import.meta.url)),
  "lib",
  "count-keymap-changes.py",
);

test("the opener stand-in receives every address that GIO hands to the default handler", async (t) => {
  const home = makeHome({ binary: null });
  t.after(() => home.remove());
  registerOpenerHandler(home);
  assert.deepEqual(openerLog(home), []);

  const addresses = [
    "https://example.org/a b?x=1#top",
    "http://example.org",
    "mailto:someone@example.org",
    "tel:12345",
  ];
  for (const address of addresses) await run("gio", ["open", address], { env: home.env });

  const log = await waitFor(() => openerLog(home).length === addresses.length && openerLog(home), {
    message: "four logged addresses",
  });
  assert.deepEqual([...log].sort(), [...addresses].sort());
});

test("xdotool types a dialog's path, ü and € included, without changing the keymap", async (t) => {
  const home = makeHome({ binary: null });
  t.after(() => home.remove());
  const target = path.join(home.docs, "catatan uji ü €.md");
  const counter = spawn("/usr/bin/python3", [COUNT_KEYMAP_CHANGES], {
    env: home.env,
    stdio: ["pipe", "pipe", "inherit"],
  });
  t.after(() => counter.kill());
  const lines = createInterface({ input: counter.stdout })[Symbol.asyncIterator]();
  const changesSoFar = async () => {
    counter.stdin.write("\n");
    return Number((await lines.next()).value);
  };
  assert.equal((await lines.next()).value, "ready");

  // The first key from xdotool's input device makes the display swap that
  // device's keymap in, which it announces as a change as well.
  await run("xdotool", ["key", "shift"], { env: home.env });
  await bindKeysFor(target, home.env);
  await changesSoFar();
  await run("xdotool", ["type", "--delay", "15", target], { env: home.env });
  assert.equal(await changesSoFar(), 0, "xdotool bound a key of its own while typing");

  counter.stdin.end();
  await once(counter, "exit");
});
