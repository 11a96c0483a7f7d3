import { writeFileSync } from "node:fs";
import path from "node:path";
import { startApp } from "../../tests/e2e/lib/app.mjs";
import { openDocumentThroughDialog } from "../../tests/e2e/lib/document-actions.mjs";
import { makeHome } from "../../tests/e2e/lib/temp-home.mjs";
import { generateDocument, parseSize } from "../generate-document.mjs";

/**
 * Starts the program with a seeded generated document of `size` as its
 * welcome document, waits until it is complete and opens a small document
 * beside it, whose tab is then the active one. `stop` ends the program and
 * removes its home.
 */
export async function startLargeBesideSmall({ size, binary }) {
  const text = generateDocument({ size: parseSize(size), seed: 1 });
  const home = makeHome({ binary, prefix: "quillview-bench-" });
  writeFileSync(home.welcomeFile, text);
  const small = path.join(home.docs, "small.md");
  writeFileSync(small, "# A small document\n\nSome text to switch to.\n");
  let app;
  const stop = async () => {
    await app?.stop().catch(() => undefined);
    await home.remove();
  };
  try {
    app = await startApp({ home, timeout: 120_000 });
    await app.waitFor(
      () =>
        app.execute(
          `return document.querySelector(".document-blocks")?.getAttribute("aria-busy") === "false";`,
        ),
      {
        timeout: 900_000,
        interval: 500,
        message: "the large document complete",
      },
    );
    await openDocumentThroughDialog(app, small);
  } catch (error) {
    await stop();
    throw error;
  }
  return { app, text, stop };
}
