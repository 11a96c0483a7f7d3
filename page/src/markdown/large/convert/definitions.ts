import type { Definition, FootnoteDefinition, Nodes, RootContent } from "mdast";
import { visit } from "unist-util-visit";
import type { Labels } from "../parse";

/** The first definition of each label in a piece, keyed as references look them up. */
export interface PieceDefinitions {
  links: Map<string, Definition>;
  footnotes: Map<string, FootnoteDefinition>;
}

// First definition of each label in document order, the converter's rule.
export function definitionsIn(children: RootContent[]): PieceDefinitions {
  const found: PieceDefinitions = { links: new Map(), footnotes: new Map() };
  const stack: Nodes[] = [...children].reverse();
  while (stack.length > 0) {
    const node = stack.pop()!;
    if (node.type === "definition") {
      const key = node.identifier.toUpperCase();
      if (!found.links.has(key)) found.links.set(key, node);
    } else if (node.type === "footnoteDefinition") {
      const key = node.identifier.toUpperCase();
      if (!found.footnotes.has(key)) found.footnotes.set(key, node);
    }
    if ("children" in node) {
      for (let index = node.children.length - 1; index >= 0; index -= 1) {
        stack.push(node.children[index] as Nodes);
      }
    }
  }
  return found;
}

/**
 * The labels defined elsewhere that a piece was parsed as knowing of: given,
 * or worked out from its own definitions.
 */
export type LabelsKnown = Labels | ((definitions: PieceDefinitions) => Labels);

export const labelsOf = (known: LabelsKnown, definitions: PieceDefinitions): Labels =>
  typeof known === "function" ? known(definitions) : known;

/**
 * Drops where a piece's definitions stood in its text, once its blocks are
 * known: nothing reads that afterwards, and the definitions of the whole
 * text are kept, and sent between threads, until the footnote section is
 * made after the last piece.
 */
export function withoutPositions(definitions: PieceDefinitions): PieceDefinitions {
  for (const nodes of [definitions.links, definitions.footnotes]) {
    for (const node of nodes.values()) {
      visit(node, (inner) => {
        delete inner.position;
      });
    }
  }
  return definitions;
}

/**
 * The link labels whose definitions a piece's references resolve against:
 * those it was parsed as knowing of, and those it defines itself.
 */
export const referencedLabels = (labels: Labels, definitions: PieceDefinitions): string[] => [
  ...labels.links,
  ...definitions.links.keys(),
];
