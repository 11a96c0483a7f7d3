import type { List } from "mdast";
import { fromMarkdown } from "mdast-util-from-markdown";
import { toHast } from "mdast-util-to-hast";
import { describe, expect, it } from "vitest";

// Whether turning the Markdown tree into HTML's grows with the tree, for a
// document that is one long list. Work is counted, not timed: every item read
// out of the list's children. Doubling the items should double it.

function conversionWork(text: string): number {
  const tree = fromMarkdown(text);
  const list = tree.children[0] as List;
  let work = 0;
  list.children = new Proxy(list.children, {
    get(target, key, receiver) {
      if (typeof key === "string" && /^\d+$/.test(key)) work += 1;
      return Reflect.get(target, key, receiver) as unknown;
    },
  });
  toHast(tree);
  return work;
}

const tightList = (items: number) =>
  Array.from({ length: items }, (_, index) => `- item ${index}`).join("\n") + "\n";

describe("the conversion's work on one long list", () => {
  it("grows with the list's items", () => {
    const small = conversionWork(tightList(500));
    const large = conversionWork(tightList(1000));
    expect(large / small).toBeLessThanOrEqual(2.2);
  });
});
