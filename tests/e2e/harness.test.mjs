// The harness's own stand-ins, checked without the program: when an opener
// test fails, this tells whether the program or the stand-in is at fault.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { test } from "node:test";
import { promisify } from "node:util";
import { openerLog, registerOpenerHandler, waitFor } from "./index.mjs";
import { makeHome } from "./lib/temp-home.mjs";

const run = promisify(execFile);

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
