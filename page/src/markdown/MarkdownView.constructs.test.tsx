// @vitest-environment jsdom
import { describe, expect, test } from "vitest";
import { expectedAddress } from "./testSupport/addressRule";
import { renderDocument } from "./testSupport/renderInDom";

const html = (text: string) => renderDocument(text).innerHTML;

describe("line ends and byte-order mark", () => {
  const lf =
    "# Title\n\nfirst line\nsecond line\n\n```js\nlet a;\nlet b;\n```\n\n<div>\nx\n</div>\n";
  test.each([
    ["byte-order mark", "\uFEFF" + lf],
    ["CR LF", lf.replace(/\n/g, "\r\n")],
    ["CR", lf.replace(/\n/g, "\r")],
  ])("%s renders like LF", (_, text) => {
    expect(html(text)).toBe(html(lf));
  });

  test("the reference rendering is what it should be", () => {
    expect(html(lf)).toBe(
      "<h1>Title</h1>\n<p>first line\nsecond line</p>\n" +
        '<pre><code class="hljs language-js"><span class="hljs-keyword">let</span> a;\n' +
        '<span class="hljs-keyword">let</span> b;\n</code></pre>\n&lt;div&gt;\nx\n&lt;/div&gt;',
    );
  });
});

describe("HTML written in a document is shown as text", () => {
  test.each([
    ["inline pair", "a <b>word</b> c", "<p>a &lt;b&gt;word&lt;/b&gt; c</p>"],
    ["comment", "x <!-- note --> y", "<p>x &lt;!-- note --&gt; y</p>"],
    ["block", "<div>\n*x*\n</div>", "&lt;div&gt;\n*x*\n&lt;/div&gt;"],
    ["script block", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"],
    ["processing instruction", "<?php echo 1; ?>", "&lt;?php echo 1; ?&gt;"],
    ["declaration", "<!DOCTYPE html>", "&lt;!DOCTYPE html&gt;"],
    ["CDATA", "<![CDATA[ x ]]>", "&lt;![CDATA[ x ]]&gt;"],
    [
      "event attribute",
      'a <img src=x onerror="alert(1)"> b',
      '<p>a &lt;img src=x onerror="alert(1)"&gt; b</p>',
    ],
  ])("%s", (_, text, expected) => {
    const body = renderDocument(text);
    expect(body.innerHTML).toBe(expected);
    expect(body.querySelector("b, div, script, img")).toBeNull();
  });
});

describe("strikethrough", () => {
  test.each([
    ["H~2~O", "<p>H<del>2</del>O</p>"],
    ["a ~~b~~ c", "<p>a <del>b</del> c</p>"],
    ["a ~~~x~~~ b", "<p>a ~~~x~~~ b</p>"],
    ["~a~~", "<p>~a~~</p>"],
  ])("%s", (text, expected) => {
    expect(html(text)).toBe(expected);
  });
});

describe("syntax that is not recognised shows as typed", () => {
  test.each([
    ["highlight", "==marked==", "<p>==marked==</p>"],
    ["superscript", "x^2^", "<p>x^2^</p>"],
    ["emoji", ":smile:", "<p>:smile:</p>"],
    ["math", "$a+b$", "<p>$a+b$</p>"],
    ["definition list", "Term\n: definition", "<p>Term\n: definition</p>"],
    ["front matter", "---\ntitle: x\ntags: y\n---\n", "<hr>\n<h2>title: x\ntags: y</h2>"],
  ])("%s", (_, text, expected) => {
    expect(html(text)).toBe(expected);
  });
});

describe("extended autolinks", () => {
  test.each([
    ["www.example.com", "http://www.example.com", "www.example.com"],
    ["mail me@example.org now", "mailto:me@example.org", "me@example.org"],
    ["see https://example.com/a.", "https://example.com/a", "https://example.com/a"],
    ["HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"],
    ["(www.a.com/x_(y))", "http://www.a.com/x_(y)", "www.a.com/x_(y)"],
  ])("%s", (text, href, linkText) => {
    const link = renderDocument(text).querySelector("a");
    expect(link?.getAttribute("href")).toBe(href);
    expect(link?.textContent).toBe(linkText);
  });
});

describe("link and image addresses", () => {
  test.each([
    ["[a](javascript:alert(1))", ""],
    ["[a](JavaScript:alert(1))", ""],
    ["[a](vbscript:x)", ""],
    ["[a](file:///etc/passwd)", ""],
    ["[a](<C:\\docs\\a.md>)", ""],
    ["[a](ftp://example.com)", ""],
    ["[a](data:text/html,x)", ""],
    ["[a](https://example.com)", "https://example.com"],
    ["[a](MAILTO:me@example.com)", "MAILTO:me@example.com"],
    ["[a](irc://x)", "irc://x"],
    ["[a](ircs://x)", "ircs://x"],
    ["[a](xmpp:me@x)", "xmpp:me@x"],
    ["[a](#section)", "#section"],
    ["[a](notes.md)", "notes.md"],
    ["[a](./x:y)", "./x:y"],
    ["[a](p?q:r)", "p?q:r"],
    ["[a](p#q:r)", "p#q:r"],
    ["[a](<a b>)", "a%20b"],
    ["[a](https://x.org/ä)", "https://x.org/%C3%A4"],
    ["[a](%41%zz%4)", "%41%zz%254"],
    ["[a](100%!)", "100%25!"],
    ["[a](<x\\y>)", "x%5Cy"],
    ["[a](<[x]>)", "%5Bx%5D"],
  ])("%s -> %j", (text, href) => {
    expect(renderDocument(text).querySelector("a")?.getAttribute("href")).toBe(href);
  });

  test.each([
    ["![i](data:image/png;base64,AAAA)", ""],
    ["![i](file:///x.png)", ""],
    ["![i](https://example.com/x.png)", "https://example.com/x.png"],
    ["![i](pic.png)", "pic.png"],
  ])("%s -> %j", (text, src) => {
    expect(renderDocument(text).querySelector("img")?.getAttribute("src")).toBe(src);
  });

  test("an unpaired surrogate becomes an encoded replacement character", () => {
    const href = renderDocument("[a](<x\uD800y>)").querySelector("a")?.getAttribute("href");
    expect(href).toBe("x%EF%BF%BDy");
  });

  test("every destination follows the address rule", () => {
    const destinations = [
      "javascript:x",
      "Http://a",
      "a/b:c",
      "a:b/c",
      "?:",
      "#:",
      ":",
      "",
      "%",
      "%4",
      "%4G",
      "mailto:x",
      "xmpp:y",
      "irc:z",
      "ircs:w",
      "tel:123",
      "é:x",
      "ｈttp://x",
      "x y:z",
      "a\u00a0b",
      "😀:x",
      "https\u0000:x",
    ];
    for (const destination of destinations) {
      const link = renderDocument(`[a](<${destination}>)`).querySelector("a");
      expect(link?.getAttribute("href"), destination).toBe(expectedAddress(destination));
    }
  });
});

describe("code blocks", () => {
  test.each([
    ["upper-case language word", "```JS\nconst x = 1;\n```", "hljs language-JS", true],
    ["unknown language word", "```wibble\nconst x = 1;\n```", "hljs language-wibble", false],
    [
      "further words after the language",
      "```python extra words\ndef f(): pass\n```",
      "hljs language-python",
      true,
    ],
    ["alias", "```rs\nfn main() {}\n```", "hljs language-rs", true],
    ["plaintext", "```plaintext\nconst x = 1;\n```", "hljs language-plaintext", false],
    ["no-highlight", "```no-highlight\nconst x = 1;\n```", "hljs language-no-highlight", false],
    [
      "grammar outside the common set",
      "```haskell\nmain = print 1\n```",
      "hljs language-haskell",
      false,
    ],
    ["no info string, recognisable content", "```\nconst x = 1;\n```", null, false],
    ["indented", "    const x = 1;\n", null, false],
  ])("%s", (_, text, className, highlighted) => {
    const code = renderDocument(text).querySelector("pre > code");
    expect(code?.getAttribute("class")).toBe(className);
    expect(code?.querySelector("span") !== null).toBe(highlighted);
  });

  test("an upper-case JS block is highlighted as JavaScript", () => {
    const code = renderDocument("```JS\nconst x = 'a';\n```").querySelector("code");
    expect(code?.querySelector(".hljs-keyword")?.textContent).toBe("const");
    expect(code?.querySelector(".hljs-string")?.textContent).toBe("'a'");
    expect(code?.textContent).toBe("const x = 'a';\n");
  });

  test("dotted scopes give a prefixed first part and underscored later parts", () => {
    const code = renderDocument("```js\nfunction go() {}\n```").querySelector("code");
    expect(code?.querySelector("span.hljs-title")?.className).toBe("hljs-title function_");
  });

  test("embedded languages are wrapped in a span named after them", () => {
    const code = renderDocument("```html\n<style>a { color: red }</style>\n```");
    expect(code.querySelector("span.css .hljs-selector-tag")?.textContent).toBe("a");
  });

  test("illegal input does not stop highlighting", () => {
    const code = renderDocument('```json\n{ "a": 1 } ` { "b": 2 }\n```').querySelector("code");
    expect(code?.textContent).toBe('{ "a": 1 } ` { "b": 2 }\n');
    expect(code?.querySelectorAll(".hljs-attr").length).toBe(2);
  });

  test("code spans turn line ends into spaces", () => {
    expect(html("`a\nb`")).toBe("<p><code>a b</code></p>");
  });
});

describe("footnotes", () => {
  const text = "One[^a] two[^A] three[^missing].\n\n[^a]: The note.\n[^never]: Unused.\n";

  test("a footnote referenced twice gets one number and two back-links", () => {
    const body = renderDocument(text);
    const references = [...body.querySelectorAll("p > sup > a")];
    expect(references.map((a) => [a.textContent, a.getAttribute("href")])).toEqual([
      ["1", "#user-content-fn-a"],
      ["1", "#user-content-fn-a"],
    ]);
    const item = body.querySelector("section.footnotes[data-footnotes] > ol > li");
    expect(item?.id).toBe("user-content-fn-a");
    expect(item?.innerHTML).toContain("<p>The note. <a");
    const backLinks = [...(item?.querySelectorAll("a") ?? [])];
    expect(backLinks.map((a) => [a.innerHTML, a.getAttribute("href")])).toEqual([
      ["↩", "#user-content-fnref-a"],
      ["↩<sup>2</sup>", "#user-content-fnref-a-2"],
    ]);
  });

  test("the section starts with a visible heading", () => {
    const heading = renderDocument(text).querySelector("section > h2");
    expect(heading?.outerHTML).toBe('<h2 class="sr-only" id="footnote-label">Footnotes</h2>');
  });

  test("unreferenced definitions are not shown and undefined references stay literal", () => {
    const body = renderDocument(text);
    expect(body.textContent).not.toContain("Unused");
    expect(body.querySelectorAll("section li")).toHaveLength(1);
    expect(body.querySelector("p")?.textContent).toContain("three[^missing].");
  });

  test("footnote links carry no id, class or label", () => {
    for (const link of renderDocument(text).querySelectorAll("a")) {
      expect(link.getAttributeNames().sort()).toEqual(["href", "rel", "target"]);
    }
  });

  test("no section without references", () => {
    expect(renderDocument("text\n\n[^a]: note").querySelector("section")).toBeNull();
  });
});

describe("tables", () => {
  const rows = (text: string) =>
    [...renderDocument(text).querySelectorAll("tr")].map((row) =>
      [...row.children].map((cell) => `${cell.tagName.toLowerCase()}:${cell.textContent}`),
    );

  test.each([
    [
      "too few cells",
      "| a | b |\n|---|---|\n| 1 |",
      [
        ["th:a", "th:b"],
        ["td:1", "td:"],
      ],
    ],
    [
      "too many cells",
      "| a | b |\n|---|---|\n| 1 | 2 | 3 |",
      [
        ["th:a", "th:b"],
        ["td:1", "td:2"],
      ],
    ],
    ["escaped pipe", "| a |\n|---|\n| x \\| y |", [["th:a"], ["td:x | y"]]],
  ])("%s", (_, text, expected) => {
    expect(rows(text)).toEqual(expected);
  });

  test("header only has no body", () => {
    const body = renderDocument("| a |\n|---|");
    expect(body.querySelector("table > thead > tr > th")?.textContent).toBe("a");
    expect(body.querySelector("tbody")).toBeNull();
  });

  test("alignment comes from the delimiter row", () => {
    const table = renderDocument("| a | b | c | d |\n|:--|:-:|--:|---|\n| 1 | 2 | 3 | 4 |");
    for (const row of table.querySelectorAll("tr")) {
      const alignments = [...row.children].map((cell) => (cell as HTMLElement).style.textAlign);
      expect(alignments).toEqual(["left", "center", "right", ""]);
    }
    expect(table.querySelectorAll("[style]")).toHaveLength(6);
  });
});

describe("task lists", () => {
  test.each([
    ["- [ ] open", "ul", false],
    ["- [x] done", "ul", true],
    ["- [X] done", "ul", true],
    ["1. [x] done", "ol", true],
  ])("%s", (text, listTag, checked) => {
    const list = renderDocument(text).querySelector(listTag);
    expect(list?.className).toBe("contains-task-list");
    const item = list?.querySelector("li");
    expect(item?.className).toBe("task-list-item");
    const box = item?.firstChild as HTMLInputElement;
    expect([box.tagName, box.type, box.disabled, box.checked]).toEqual([
      "INPUT",
      "checkbox",
      true,
      checked,
    ]);
    expect(box.nextSibling?.textContent?.startsWith(" ")).toBe(true);
  });

  test("brackets without following white space are plain text", () => {
    expect(html("- [x]done")).toBe("<ul>\n<li>[x]done</li>\n</ul>");
  });
});

describe("other constructs", () => {
  test.each([
    ["headings carry no id", "# One\n\nTwo\n---", "<h1>One</h1>\n<h2>Two</h2>"],
    ["hard breaks", "a  \nb\\\nc", "<p>a<br>\nb<br>\nc</p>"],
    ["ordered list start", "3. x\n4. y", '<ol start="3">\n<li>x</li>\n<li>y</li>\n</ol>'],
    ["character references", "&amp; &#65; &#x42; \\*", "<p>&amp; A B *</p>"],
    ["link reference definition", "[x]: /u\n\ntext", "<p>text</p>"],
    ["image title", '![alt](p.png "Tip")', '<p><img src="p.png" alt="alt" title="Tip"></p>'],
  ])("%s", (_, text, expected) => {
    expect(html(text)).toBe(expected);
  });

  test("a link title gives no title attribute", () => {
    const link = renderDocument('[t](https://x.org "Title")').querySelector("a");
    expect(link?.hasAttribute("title")).toBe(false);
    expect(link?.getAttributeNames().sort()).toEqual(["href", "rel", "target"]);
  });
});
