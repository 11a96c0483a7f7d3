import { fromMarkdown, type Extension } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { gfm } from "micromark-extension-gfm";
import { describe, expect, it } from "vitest";

// Building the Markdown tree hands every event's handler a context. Made
// afresh for each event, those objects are garbage in proportion to the
// document; one for each run of events from one tokenizer is enough, as
// handlers keep no state on it.

function contextsMade(text: string): number {
  const contexts = new Set<unknown>();
  // The library takes one listener here, though its types speak of a list.
  const seeContext = {
    beforeEnter: function (this: unknown) {
      contexts.add(this);
    },
  } as unknown as Extension;
  fromMarkdown(text, {
    extensions: [gfm()],
    mdastExtensions: [gfmFromMarkdown(), seeContext],
  });
  return contexts.size;
}

describe("building the Markdown tree", () => {
  it("makes as many handler contexts for one paragraph of any length", () => {
    const paragraph = (words: number) => "word *and* `code` ".repeat(words);
    expect(contextsMade(paragraph(400))).toBe(contextsMade(paragraph(200)));
  });

  it("makes a few contexts for each item of a list, as the tokenizers of an item take turns", () => {
    const items = 200;
    expect(contextsMade("- item *with* a [link](/u)\n".repeat(items))).toBeLessThan(10 * items);
  });
});
