// Puts two HTML texts into one canonical form so that only meaningful
// differences remain: whitespace between block tags, attribute order, entity
// spelling and void-element syntax no longer count. It tokenises instead of
// building a DOM so that malformed HTML is compared as written, not repaired.

const BLOCK_TAGS = new Set([
  "article",
  "aside",
  "blockquote",
  "body",
  "button",
  "canvas",
  "caption",
  "col",
  "colgroup",
  "dd",
  "dir",
  "div",
  "dl",
  "dt",
  "fieldset",
  "figcaption",
  "figure",
  "footer",
  "form",
  "h1",
  "h2",
  "h3",
  "h4",
  "h5",
  "h6",
  "header",
  "hgroup",
  "hr",
  "iframe",
  "li",
  "map",
  "object",
  "ol",
  "output",
  "p",
  "pre",
  "progress",
  "section",
  "table",
  "tbody",
  "td",
  "tfoot",
  "th",
  "thead",
  "tr",
  "ul",
]);

const TAG_PATTERN =
  /^<(\/?)([a-zA-Z][a-zA-Z0-9-]*)((?:\s+[^\s"'>/=]+(?:\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'=<>`]+))?)*)\s*(\/?)>/;
const ATTRIBUTE_PATTERN = /([^\s"'>/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?/g;
const OTHER_MARKUP_PATTERNS = [
  /^<!--[\s\S]*?-->/,
  /^<\?[\s\S]*?\?>/,
  /^<![A-Za-z][^>]*>/,
  /^<!\[CDATA\[[\s\S]*?\]\]>/,
];

type Token =
  | { kind: "start" | "end"; name: string; attributes: [string, string][] }
  | { kind: "text"; value: string }
  | { kind: "markup"; value: string };

function decodeCharacterReferences(text: string): string {
  if (!text.includes("&")) return text;
  // A textarea's content is raw text apart from character references, so the
  // browser's own decoder handles every named and numeric form.
  const decoder = document.createElement("textarea");
  decoder.innerHTML = text;
  return decoder.value;
}

function escapeText(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

function escapeAttribute(text: string): string {
  return escapeText(text).replace(/"/g, "&quot;");
}

function parseAttributes(source: string): [string, string][] {
  const attributes: [string, string][] = [];
  for (const match of source.matchAll(ATTRIBUTE_PATTERN)) {
    const value = match[2] ?? match[3] ?? match[4] ?? "";
    attributes.push([match[1].toLowerCase(), decodeCharacterReferences(value)]);
  }
  return attributes;
}

function tokenize(html: string): Token[] {
  const tokens: Token[] = [];
  let text = "";
  let rest = html;
  const flushText = () => {
    if (text) tokens.push({ kind: "text", value: decodeCharacterReferences(text) });
    text = "";
  };
  while (rest.length > 0) {
    if (rest[0] === "<") {
      const tag = TAG_PATTERN.exec(rest);
      if (tag) {
        flushText();
        tokens.push({
          kind: tag[1] ? "end" : "start",
          name: tag[2].toLowerCase(),
          attributes: parseAttributes(tag[3]),
        });
        rest = rest.slice(tag[0].length);
        continue;
      }
      const markup = OTHER_MARKUP_PATTERNS.map((pattern) => pattern.exec(rest)).find(Boolean);
      if (markup) {
        flushText();
        tokens.push({ kind: "markup", value: markup[0] });
        rest = rest.slice(markup[0].length);
        continue;
      }
    }
    text += rest[0];
    rest = rest.slice(1);
  }
  flushText();
  return tokens;
}

function canonicalAttributes(name: string, attributes: [string, string][]): [string, string][] {
  return attributes
    .map(([key, value]): [string, string] => {
      const alignment = /^text-align:\s*(left|center|right);?$/.exec(value);
      if ((name === "th" || name === "td") && key === "style" && alignment) {
        return ["align", alignment[1]];
      }
      return [key, value];
    })
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
}

// Mirrors the whitespace rules of the CommonMark test suite's normaliser.
export function normalizeHtml(html: string): string {
  let output = "";
  let inPre = false;
  let last: "start" | "end" | "text" | "markup" = "start";
  let lastTag = "";
  for (const token of tokenize(html)) {
    if (token.kind === "text") {
      let data = token.value;
      const afterTag = last === "start" || last === "end";
      const afterBlockTag = afterTag && BLOCK_TAGS.has(lastTag);
      if (afterTag && lastTag === "br") data = data.replace(/^\n+/, "");
      if (!inPre) data = data.replace(/\s+/g, " ");
      if (afterBlockTag && !inPre) data = last === "start" ? data.trimStart() : data.trim();
      output += escapeText(data);
      last = "text";
    } else if (token.kind === "markup") {
      output += token.value;
      last = "markup";
    } else if (token.kind === "start") {
      if (token.name === "pre") inPre = true;
      if (BLOCK_TAGS.has(token.name)) output = output.trimEnd();
      const attributes = canonicalAttributes(token.name, token.attributes)
        .map(([key, value]) => ` ${key}="${escapeAttribute(value)}"`)
        .join("");
      output += `<${token.name}${attributes}>`;
      last = "start";
      lastTag = token.name;
    } else {
      if (token.name === "pre") inPre = false;
      else if (BLOCK_TAGS.has(token.name)) output = output.trimEnd();
      output += `</${token.name}>`;
      last = "end";
      lastTag = token.name;
    }
  }
  return output.trim();
}
