import type { HtmlPart } from "./convert";

/** A document's finished HTML, its parts as they came, ready to be shown again without parsing. */
export interface RenderedDocument {
  pieces: readonly Extract<HtmlPart, { kind: "piece" }>[];
  /** The footnote section, when a footnote is referenced. */
  footnotes: Extract<HtmlPart, { kind: "footnotes" }> | undefined;
}

/**
 * The most recently shown documents, keyed by their text (equal texts render
 * alike), holding at most `budget` characters of source text in all. A
 * document larger than the whole budget is not kept.
 */
export class RenderCache {
  private readonly entries = new Map<string, RenderedDocument>();
  private held = 0;

  constructor(private readonly budget: number) {}

  get(text: string): RenderedDocument | undefined {
    const found = this.entries.get(text);
    if (found) {
      // Map order is insertion order: re-inserting marks it most recent.
      this.entries.delete(text);
      this.entries.set(text, found);
    }
    return found;
  }

  set(text: string, rendered: RenderedDocument) {
    if (text.length > this.budget) return;
    if (this.entries.delete(text)) this.held -= text.length;
    this.entries.set(text, rendered);
    this.held += text.length;
    for (const oldest of this.entries.keys()) {
      if (this.held <= this.budget) break;
      this.entries.delete(oldest);
      this.held -= oldest.length;
    }
  }

  get heldCharacters(): number {
    return this.held;
  }
}

// Room for a few multi-megabyte tabs; their HTML weighs a few times their
// text, so the budget is counted in text.
export const renderedDocuments = new RenderCache(40 * 1024 * 1024);
