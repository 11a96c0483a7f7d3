import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

export interface ConformanceExample {
  section: string;
  example: number;
  markdown: string;
  html: string;
  extension: string | null;
  source?: "spec.txt" | "extensions.txt";
  disabled?: boolean;
}

export interface ReferenceMismatch {
  example: number;
  section: string;
  class: string;
  source?: string;
}

interface ReferenceMismatches {
  commonmark: { total: number; pass: number; mismatches: ReferenceMismatch[] };
  gfm: { total: number; pass: number; mismatches: ReferenceMismatch[] };
}

const repositoryRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../../..");

// The examples are kept in the repository; the override lets a check run them
// from another copy of the suites.
export function conformanceDirectory(): string {
  return (
    process.env.QUILLVIEW_CONFORMANCE_DIR ??
    path.resolve(repositoryRoot, "tests", "data", "conformance")
  );
}

function readJson<T>(fileName: string): T {
  const file = path.join(conformanceDirectory(), fileName);
  if (!fs.existsSync(file)) {
    throw new Error(
      `Conformance data missing: ${file} does not exist. ` +
        "Set QUILLVIEW_CONFORMANCE_DIR to the folder holding commonmark.json and gfm.json.",
    );
  }
  return JSON.parse(fs.readFileSync(file, "utf8")) as T;
}

export const loadCommonMark = () => readJson<ConformanceExample[]>("commonmark.json");
export const loadGfm = () => readJson<ConformanceExample[]>("gfm.json");
export const loadReferenceMismatches = () =>
  readJson<ReferenceMismatches>("reference-mismatches.json");
