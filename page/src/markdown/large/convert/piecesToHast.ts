import type { Element, Root as HastRoot } from "hast";
import type { Definition, FootnoteDefinition, Root, RootContent } from "mdast";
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

interface PieceConverter {
  /** The elements of one piece; call once per piece, in document order. */
  convert(children: RootContent[]): HastRoot;
  /** The footnote section after everything converted so far, if any footnote was referenced. */
  footnoteSection(): Element | undefined;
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
