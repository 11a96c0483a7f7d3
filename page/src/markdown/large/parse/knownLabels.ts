import type { Extension, ParseContext, Tokenizer } from "micromark-util-types";

/** Labels defined outside a piece, normalized as the parser normalizes them. */
export interface Labels {
  links: readonly string[];
  footnotes: readonly string[];
}

type WithFootnotes = ParseContext & { gfmFootnotes?: string[] };

/** Adds `labels` to the labels the parser has seen defined. */
export function tellParser(context: ParseContext, labels: Labels) {
  const parser = context as WithFootnotes;
  // One at a time: tens of thousands of labels would overflow the stack as
  // the arguments of one call.
  for (const label of labels.links) parser.defined.push(label);
  const footnotes = (parser.gfmFootnotes ??= []);
  for (const label of labels.footnotes) footnotes.push(label);
}

/** The labels the parser has seen defined, its own and those it was told of. */
export function labelsKnownTo(context: ParseContext): {
  links: Set<string>;
  footnotes: Set<string>;
} {
  const parser = context as WithFootnotes;
  return { links: new Set(parser.defined), footnotes: new Set(parser.gfmFootnotes) };
}

/**
 * A parser extension that tells the parser of definitions made elsewhere in
 * the text, as if it had parsed them itself. The parser keeps the labels it has
 * seen defined on its parse context (link definitions in `defined`, footnote
 * definitions in `gfmFootnotes`) and looks references up there while it
 * parses inline content, which comes after the block pass. The labels go
 * there when the block pass looks at the first line, and nothing is written
 * into the text.
 */
export function knownLabels(labels: Labels): Extension {
  let told = labels.links.length === 0 && labels.footnotes.length === 0;
  const tell: Tokenizer = function (this, _effects, _ok, nok) {
    if (!told) {
      told = true;
      tellParser(this.parser, labels);
    }
    return nok;
  };
  // Tried at the start of every line, where a container may begin; it never
  // matches.
  return { document: { null: [{ name: "knownLabels", tokenize: tell }] } };
}
