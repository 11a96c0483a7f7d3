import type { Definition, FootnoteDefinition, Nodes, RootContent } from "mdast";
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
 * The link labels whose definitions a piece's references resolve against:
 * those it was parsed as knowing of, and those it defines itself.
 */
export const referencedLabels = (labels: Labels, definitions: PieceDefinitions): string[] => [
  ...labels.links,
  ...definitions.links.keys(),
];
