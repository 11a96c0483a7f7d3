import type { Root as HastRoot } from "hast";
import { toHtml } from "hast-util-to-html";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { toHast } from "mdast-util-to-hast";
import { gfm } from "micromark-extension-gfm";
import rehypeHighlight from "rehype-highlight";
import { VFile } from "vfile";
import { describe, expect, it } from "vitest";
import { highlightCodeBlocks, highlightTree, KnownHighlights } from "./highlightCode";

const fence = "```";

const blocks = [
  ["a known language", `${fence}js\nconst a = "<b>" + 1;\n${fence}\n`],
  ["an alias", `${fence}py\ndef f(): return 1\n${fence}\n`],
  ["a language not registered", `${fence}klingon\nqaStaH nuq?\n${fence}\n`],
  ["no language", `${fence}\nplain <b>\n${fence}\n`],
  ["an empty block", `${fence}rust\n${fence}\n`],
  ["a language named like the opt-out class", `${fence}nohighlight\nx = 1\n${fence}\n`],
  ["an indented block", "    let x = 1;\n"],
  ["inline code only", "a `const x` b\n"],
  [
    "blocks in a list and a quote",
    `- ${fence}css\n  a { color: red }\n  ${fence}\n\n> ${fence}json\n> {"a": 1}\n> ${fence}\n`,
  ],
  ["the same block twice", `${fence}bash\necho hi\n${fence}\n\n${fence}bash\necho hi\n${fence}\n`],
] as const;

function parsed(markdown: string) {
  return fromMarkdown(markdown, { extensions: [gfm()], mdastExtensions: [gfmFromMarkdown()] });
}

function converted(markdown: string) {
  return toHast(parsed(markdown)) as HastRoot;
}

function html(tree: HastRoot) {
  return toHtml(tree, { allowDangerousHtml: true });
}

function byRehypeHighlight(markdown: string) {
  const tree = converted(markdown);
  rehypeHighlight()(tree, new VFile());
  return tree;
}

describe("highlighting code blocks as rehype-highlight does", () => {
  it.each(blocks)("gives the same tree for %s", (_case, markdown) => {
    const tree = converted(markdown);
    highlightTree(tree);
    expect(tree).toEqual(byRehypeHighlight(markdown));
  });

  it.each(blocks)(
    "gives the same HTML for %s from blocks highlighted where they were parsed",
    (_case, markdown) => {
      const known = new KnownHighlights();
      known.add(structuredClone(highlightCodeBlocks(parsed(markdown).children)));
      const tree = converted(markdown);
      highlightTree(tree, known);
      expect(html(tree)).toBe(html(byRehypeHighlight(markdown)));
    },
  );

  it("takes every block highlighted where it was parsed, each once", () => {
    const markdown = blocks.map(([, text]) => text).join("\n");
    const found = highlightCodeBlocks(parsed(markdown).children);
    // The blocks of a registered language with text to highlight.
    expect(found.map((block) => block.language).sort()).toEqual(
      ["bash", "bash", "css", "js", "json", "py"].sort(),
    );
    // Marked results show that the tree's blocks were looked up, not highlighted again.
    const known = new KnownHighlights();
    known.add(found.map((block, index) => ({ ...block, html: `marked ${index}` })));
    const tree = converted(markdown);
    highlightTree(tree, known);
    const marks = html(tree).match(/marked \d+/g) ?? [];
    expect(marks.sort()).toEqual(found.map((_, index) => `marked ${index}`).sort());
    expect(known.take("bash", "echo hi\n")).toBeUndefined();
  });
});
