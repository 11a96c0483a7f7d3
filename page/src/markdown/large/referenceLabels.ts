import { normalizeIdentifier } from "micromark-util-normalize-identifier";

// Bracketed text that could be a reference label, a footnote label or the
// label of a definition. Labels hold no unescaped brackets and at most 999
// characters; a trailing colon marks a possible definition.
const bracketed = /\[((?:[^[\]\\]|\\[\s\S]){1,999})\](:?)/g;

// Inside block quotes a label that runs over a line end carries the next
// line's `>` markers in the raw text, while the parser sees the label without
// them.
const quotePrefixes = /(\r\n|\r|\n)(?:[ \t]*>)+/g;

// A definition's label opens its line, after indentation and the markers of
// the containers it sits in: block quotes, list items and footnote
// definitions (whose content may start with a definition).
const definitionLineStart = /^(?:[ \t]*(?:>|[-+*]|\d{1,9}[.)]|\[\^[^\]]*\]:))*[ \t]*$/;

const LINE_FEED = 0x0a;
const CARRIAGE_RETURN = 0x0d;

// Walks back over this line only: searching for the last line end of each
// kind would cross the whole text wherever one kind never occurs.
function opensItsLine(text: string, index: number): boolean {
  let lineStart = index;
  for (; lineStart > 0; lineStart -= 1) {
    const code = text.charCodeAt(lineStart - 1);
    if (code === LINE_FEED || code === CARRIAGE_RETURN) break;
  }
  return definitionLineStart.test(text.slice(lineStart, index));
}

export interface LabelCandidates {
  /** Normalized labels written as `[label]` anywhere. */
  links: Set<string>;
  /** Normalized labels written as `[^label]` anywhere. */
  footnotes: Set<string>;
  /** The subset of `links` followed by a colon at the start of a line, as a definition's label is. */
  linkDefinitions: Set<string>;
  /** The subset of `footnotes` followed by a colon. */
  footnoteDefinitions: Set<string>;
}

function normalizedForms(label: string): string[] {
  const forms = [normalizeIdentifier(label)];
  if (/[\r\n]/.test(label)) forms.push(normalizeIdentifier(label.replace(quotePrefixes, "$1")));
  return forms;
}

/**
 * Every label the text might use or define, normalized the way the parser
 * compares them. A superset: brackets in code, in link text or in escapes are
 * included too, which costs a little work and never changes a result.
 */
export function findLabelCandidates(text: string): LabelCandidates {
  const candidates: LabelCandidates = {
    links: new Set(),
    footnotes: new Set(),
    linkDefinitions: new Set(),
    footnoteDefinitions: new Set(),
  };
  for (const match of text.matchAll(bracketed)) {
    const raw = match[1];
    const isDefinition = match[2] === ":" && opensItsLine(text, match.index);
    // `[^x]` refers to footnote `x` when there is one and otherwise to a link
    // definition labelled `^x`. `[^x]:` defines a footnote, unless the label
    // holds white space, which footnote labels cannot.
    const footnoteLike = raw.startsWith("^");
    const footnoteLabel = footnoteLike && !/[\s]/.test(raw);
    for (const form of normalizedForms(raw)) {
      candidates.links.add(form);
      if (isDefinition && !footnoteLabel) candidates.linkDefinitions.add(form);
    }
    if (footnoteLike) {
      for (const form of normalizedForms(raw.slice(1))) {
        candidates.footnotes.add(form);
        if (isDefinition && footnoteLabel) candidates.footnoteDefinitions.add(form);
      }
    }
  }
  return candidates;
}
