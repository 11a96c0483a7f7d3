import { expect } from "vitest";
import { renderPieces, renderPlannedPieces } from "../large/convert";
import {
  defaultPieceSizes,
  findCutPoints,
  PiecePlan,
  stretchesFrom,
  textToPlan,
  type PieceSizes,
} from "../large/plan";
import { HelperPieces, helperWork, helpWithStretch, StretchReaders } from "../large/workers";
import { renderedDocuments, type RenderedDocument } from "../large/renderCache";
import { createPieceWindow, showPieces } from "../large/view";
import { documentNodes } from "./documentNodes";
import { wholeTextElements } from "./wholeTextElements";

// The large-document path must show exactly what the whole-text renderer
// shows. Both outputs become elements in the same document and are compared
// block by block, so a failure names the first block that differs.

// Each text is usually compared several times in a row.
let lastWhole: { text: string; nodes: ChildNode[] } | undefined;
function wholeNodes(text: string): ChildNode[] {
  if (lastWhole?.text !== text) {
    lastWhole = { text, nodes: [...wholeTextElements(text).childNodes] };
  }
  return lastWhole.nodes;
}

// A plan whose pieces after the first share are parsed by `helpers`, as
// helper workers parse them, copied as they would be between threads. Each
// helper's stretch starts at a cut (the guessed starts of the real worker are
// checked in the tests of the render worker's stretches) and reaches a
// little into the next.
function helpedPlan(input: string, sizes: PieceSizes, helpers: number) {
  const text = textToPlan(input);
  const cuts = findCutPoints(text);
  const ends = [
    ...new Set(
      Array.from(
        { length: helpers },
        (_, slot) => cuts[Math.floor(((slot + 1) * cuts.length) / (helpers + 1))],
      ).filter((cut) => cut !== undefined),
    ),
  ];
  const plan = new PiecePlan(text, sizes, ends);
  const work = helperWork(plan);
  const helped = new HelperPieces(ends.length);
  const stretches = stretchesFrom(text, [0, ...ends]);
  // The cuts go to the plan as the render worker hands them over; the
  // stretches are handed out here, so the readers need no ports.
  const readers = new StretchReaders([], stretches);
  readers.attach(plan);
  stretches.slice(1).forEach(({ from, text: stretch, last }, slot) => {
    const request = structuredClone({ stretch, from, last, ends, work });
    for (const message of helpWithStretch(request, sizes)) {
      const copy = structuredClone(message);
      if (copy.kind === "cuts") readers.answer(slot, copy.cuts, copy.done);
      else helped.receive(slot, copy);
    }
  });
  const elsewhere = (index: number) => {
    const { start, piece } = plan.entries[index];
    return helped.take(start, piece.text.length, plan.parser(index));
  };
  return { plan, elsewhere };
}

/** The parts the render worker sends for `text`, with `helpers` parsing beside it. */
export function piecewiseParts(text: string, sizes = defaultPieceSizes, helpers = 0) {
  const helped = helpers > 0 ? helpedPlan(text, sizes, helpers) : undefined;
  return [
    ...(helped ? renderPlannedPieces(helped.plan, helped.elsewhere) : renderPieces(text, sizes)),
  ];
}

/**
 * The view of `text` as the page shows it: the pieces are put where a
 * document rendered before is found, and shown from there, all near the
 * screen, a frame's worth at a time.
 */
export function showPiecewise(
  text: string,
  sizes = defaultPieceSizes,
  helpers = 0,
  frameBudget = Infinity,
): { target: HTMLElement; view: ReturnType<typeof createPieceWindow> } {
  const parts = piecewiseParts(text, sizes, helpers);
  const pieces: RenderedDocument["pieces"][number][] = [];
  let footnotes: RenderedDocument["footnotes"];
  for (const part of parts) {
    if (part.kind === "footnotes") footnotes = part;
    else pieces.push(part);
  }
  renderedDocuments.set(text, { pieces, footnotes });
  const frames: (() => void)[] = [];
  const target = document.createElement("div");
  const view = createPieceWindow(target, {
    fillBudget: frameBudget,
    nextFrame: (callback) => (frames.push(callback), () => undefined),
    watch: (changed) => ({
      observe: (element) => changed([{ element, near: true }]),
      check: () => undefined,
      band: () => undefined,
      disconnect: () => undefined,
    }),
  });
  showPieces(text, {
    piece: view.addPiece,
    footnotes: view.addFootnotes,
    notes: view.addNotes,
    done: () => undefined,
    failed: (error) => {
      throw error;
    },
  });
  for (let frame = frames.shift(); frame; frame = frames.shift()) frame();
  return { target, view };
}

// The nodes the view shows for `text`, added as the view adds them.
function piecewiseNodes(
  text: string,
  sizes = defaultPieceSizes,
  helpers = 0,
  frameBudget = Infinity,
): ChildNode[] {
  return normalized(documentNodes(showPiecewise(text, sizes, helpers, frameBudget).target));
}

// Adjacent text nodes are one text on screen, however they were made.
function normalized(nodes: ChildNode[]): ChildNode[] {
  const holder = document.createElement("div");
  holder.append(...nodes);
  holder.normalize();
  return [...holder.childNodes];
}

const shown = (node: ChildNode | undefined) =>
  node instanceof Element ? node.outerHTML : node?.textContent;

export function differsFromWhole(text: string, sizes?: PieceSizes, helpers = 0): boolean {
  const expected = wholeNodes(text);
  const actual = piecewiseNodes(text, sizes, helpers);
  return (
    expected.length !== actual.length ||
    expected.some((block, index) => !block.isEqualNode(actual[index]))
  );
}

export function expectSameAsWhole(
  text: string,
  sizes?: PieceSizes,
  helpers = 0,
  frameBudget?: number,
) {
  const expected = wholeNodes(text);
  const actual = piecewiseNodes(text, sizes, helpers, frameBudget);
  const first = expected.findIndex((block, index) => !block.isEqualNode(actual[index]));
  if (first >= 0) {
    expect({ block: first, html: shown(actual[first]) }).toEqual({
      block: first,
      html: shown(expected[first]),
    });
  }
  expect(actual.length).toBe(expected.length);
}

// Cutting wherever it is allowed puts every definition and footnote as far
// from its use as it can be.
export const everyCut: PieceSizes = { firstPieceSize: 1, largestPieceSize: 1 };

// The render worker alone, one helper beside it, and helpers alone.
export const paths = [0, 1, 3];
