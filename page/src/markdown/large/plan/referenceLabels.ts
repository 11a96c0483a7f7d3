import { normalizeIdentifier } from "micromark-util-normalize-identifier";

// Bracketed text that could be a reference label, a footnote label or the
// label of a definition. Labels hold no unescaped brackets; a trailing colon
// marks a possible definition. The parser's limit on a label's length counts
// what it sees, without the markers of the containers a label runs through,
// so none is set here.
const bracketed = /\[((?:[^[\]\\]|\\[\s\S])+)\](:?)/g;

// Inside block quotes a label that runs over a line end carries the next
// line's `>` markers in the raw text, while the parser sees the label without
// them.
const quotePrefixes = /(\r\n|\r|\n)(?:[ \t]*>)+/g;

// A definition's label opens its line, after indentation and the markers of
// the containers it sits in: block quotes, list items and footnote
// definitions (whose content may start with a definition).
const definitionLineStart = /(?:[ \t]*(?:>|[-+*]|\d{1,9}[.)]|\[\^[^\]]*\]:))*[ \t]*/y;
const lineEnd = /\r\n?|\n/g;

/**
 * Whether a label at an offset may open its line. Offsets must come in
 * increasing order: each line is looked at once, however many labels it holds.
 */
function lineOpenings(text: string) {
  let lineStart = 0;
  // The end of the line that starts there, once looked for.
  let nextLine: RegExpExecArray | null | undefined;
  let markersEnd = -1;
  return (index: number): boolean => {
    for (;;) {
      if (nextLine === undefined) {
        lineEnd.lastIndex = lineStart;
        nextLine = lineEnd.exec(text);
      }
      if (!nextLine || nextLine.index >= index) break;
      lineStart = nextLine.index + nextLine[0].length;
      nextLine = undefined;
      markersEnd = -1;
    }
    if (markersEnd < 0) {
      definitionLineStart.lastIndex = lineStart;
      definitionLineStart.test(text);
      markersEnd = definitionLineStart.lastIndex;
    }
    return index <= markersEnd;
  };
}

// The parser reads NUL as U+FFFD.
const nul = /\0/g;
// The only white space the parser ends a footnote label at.
const lineSpace = /[ \t\r\n]/;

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

function normalizedForms(written: string): string[] {
  const label = written.replace(nul, "\uFFFD");
  const forms = [normalizeIdentifier(label)];
  if (/[\r\n]/.test(label)) forms.push(normalizeIdentifier(label.replace(quotePrefixes, "$1")));
  return forms;
}

// Each bracketed text that could be a label, with its normalized forms as a
// link label and, for `[^x]`, as a footnote label, and whether it could be
// the label of a definition of either kind.
function* possibleLabels(text: string) {
  const opensItsLine = lineOpenings(text);
  for (const match of text.matchAll(bracketed)) {
    const raw = match[1];
    const isDefinition = match[2] === ":" && opensItsLine(match.index);
    // `[^x]` refers to footnote `x` when there is one and otherwise to a link
    // definition labelled `^x`. `[^x]:` defines a footnote, unless the label
    // holds white space, which footnote labels cannot; where a footnote
    // definition cannot start (a paragraph's or a definition's continuation
    // line) it defines a link labelled `^x`, so it may define either.
    const footnoteLike = raw.startsWith("^");
    const footnoteLabel = footnoteLike && !lineSpace.test(raw);
    yield {
      at: match.index,
      links: normalizedForms(raw),
      footnotes: footnoteLike ? normalizedForms(raw.slice(1)) : [],
      definesLink: isDefinition,
      definesFootnote: isDefinition && footnoteLabel,
    };
  }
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
  for (const label of possibleLabels(text)) {
    for (const form of label.links) {
      candidates.links.add(form);
      if (label.definesLink) candidates.linkDefinitions.add(form);
    }
    for (const form of label.footnotes) {
      candidates.footnotes.add(form);
      if (label.definesFootnote) candidates.footnoteDefinitions.add(form);
    }
  }
  return candidates;
}

/** Where each label may be defined: offsets in the text, in order. */
export interface DefinitionSites {
  links: Map<string, number[]>;
  footnotes: Map<string, number[]>;
}

/**
 * Where the text might define each label, read once over the whole text. A
 * definition's label opens its line and holds no unescaped bracket, so no
 * match that starts earlier can swallow it: every definition the parser sees
 * in any piece of the text is among these, at its own offset.
 */
export function findDefinitionSites(text: string): DefinitionSites {
  const sites: DefinitionSites = { links: new Map(), footnotes: new Map() };
  const add = (kind: keyof DefinitionSites, key: string, at: number) => {
    const list = sites[kind].get(key);
    if (!list) sites[kind].set(key, [at]);
    else if (list[list.length - 1] !== at) list.push(at);
  };
  for (const label of possibleLabels(text)) {
    if (label.definesLink) for (const form of label.links) add("links", form, label.at);
    if (label.definesFootnote) for (const form of label.footnotes) add("footnotes", form, label.at);
  }
  return sites;
}
