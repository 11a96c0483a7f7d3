export interface GenerateOptions {
  /** Target size in bytes of UTF-8; the text ends at the first block boundary past it. */
  size: number;
  seed?: number;
}

export const IMAGE_ORIGIN: string;
export function generateDocument(options: GenerateOptions): string;
export function parseSize(text: string): number;
