import type { Element, Root as HastRoot, RootContent as HastContent } from "hast";
import type { Definition, FootnoteDefinition, Nodes, Root, RootContent } from "mdast";
import {
  defaultHandlers,
  toHast,
  type Handler,
  type Handlers,
  type State,
} from "mdast-util-to-hast";

// Converting one piece at a time must give each piece what converting the
// whole tree would: links resolved against every definition in the text,
// footnotes numbered in order of first reference across all pieces before it,
// and the footnote section, listing every footnote referenced anywhere, once
// after the last piece. The converter's state is shared between pieces for
// that; everything else about the conversion is the library's own.

// What the reader gives the converter: raw HTML is carried along, then shown
// as text by a later pass.
const conversionOptions = { allowDangerousHtml: true } as const;

/** Definitions and footnote numbering shared by every piece of one document. */
export interface SharedState {
  definitionById: Map<string, Definition>;
  footnoteById: Map<string, FootnoteDefinition>;
  footnoteOrder: string[];
  footnoteCounts: Map<string, number>;
}

export interface PieceConverter {
  /** The elements of one piece; call once per piece, in document order. */
  convert(children: RootContent[]): HastRoot;
  /** The footnote section after everything converted so far, if any footnote was referenced. */
  footnoteSection(): Element | undefined;
}

function collectDefinitions(pieces: readonly RootContent[][]): SharedState {
  const shared = emptySharedState();
  // Document order, first definition of a label wins: the converter's rule.
  const visit = (node: Nodes) => {
    if (node.type === "definition" || node.type === "footnoteDefinition") {
      const id = String(node.identifier).toUpperCase();
      if (node.type === "definition") {
        if (!shared.definitionById.has(id)) shared.definitionById.set(id, node);
      } else if (!shared.footnoteById.has(id)) {
        shared.footnoteById.set(id, node);
      }
    }
    if ("children" in node) for (const child of node.children) visit(child);
  };
  for (const children of pieces) for (const node of children) visit(node);
  return shared;
}

export function createPieceConverter(pieces: readonly RootContent[][]): PieceConverter {
  return createConverterOver(collectDefinitions(pieces));
}

export function emptySharedState(): SharedState {
  return {
    definitionById: new Map(),
    footnoteById: new Map(),
    footnoteOrder: [],
    footnoteCounts: new Map(),
  };
}

/**
 * A converter over definitions its caller fills in: each piece needs only the
 * definitions its own references use to be present when it is converted.
 * `handlers` replace the converter's own for some kinds of node.
 */
export function createConverterOver(
  shared: SharedState,
  handlers: Partial<Handlers> = {},
): PieceConverter {
  function shareState(state: State, withFootnoteSection: boolean) {
    state.definitionById = shared.definitionById;
    state.footnoteById = shared.footnoteById;
    state.footnoteOrder = shared.footnoteOrder;
    state.footnoteCounts = shared.footnoteCounts;
    return () => {
      // The converter appends the section once the root is done; keep it for
      // the end of the document by showing it no footnotes until then.
      if (!withFootnoteSection) state.footnoteOrder = [];
    };
  }

  function convertRoot(children: RootContent[], withFootnoteSection: boolean): HastRoot {
    const root = (state: State, node: Root) => {
      const done = shareState(state, withFootnoteSection);
      const converted = defaultHandlers.root(state, node);
      done();
      return converted;
    };
    const tree: Root = { type: "root", children };
    // The handler type only speaks of element content, though the root
    // handler it replaces gives a root.
    const result = toHast(tree, {
      ...conversionOptions,
      handlers: { ...handlers, root: root as Handler },
    });
    return result as HastRoot;
  }

  return {
    convert: (children) => convertRoot(children, false),
    footnoteSection() {
      const result = convertRoot([], true);
      const last = result.children[result.children.length - 1];
      return last && last.type === "element" ? last : undefined;
    },
  };
}

/** Joins converted pieces the way the converter joins top-level blocks. */
export function joinHastPieces(pieces: HastRoot[], footnoteSection: Element | undefined): HastRoot {
  const children: HastContent[] = [];
  for (const piece of pieces) {
    // Each piece already separates its own blocks with line ends.
    if (piece.children.length === 0) continue;
    if (children.length > 0) children.push({ type: "text", value: "\n" });
    for (const child of piece.children) children.push(child);
  }
  if (footnoteSection) children.push({ type: "text", value: "\n" }, footnoteSection);
  return { type: "root", children };
}
