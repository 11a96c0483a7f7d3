import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const welcomeSource = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../../../src/core/welcome_text.cpp",
);

const escapes: Record<string, string> = { n: "\n", r: "\r", t: "\t", '"': '"', "\\": "\\" };

/**
 * The welcome document exactly as the program writes it, read from the
 * program's own source so that the two never drift apart: each entry of the
 * line table is one line (adjacent literals joined), every line ending in
 * CR LF.
 */
export function welcomeDocument(): string {
  const source = fs.readFileSync(welcomeSource, "utf8");
  const start = source.indexOf("kWelcomeLines[] = {");
  const end = source.indexOf("\n};", start);
  if (start < 0 || end < 0) throw new Error(`no line table found in ${welcomeSource}`);
  const table = source.slice(start, end);
  const lines: string[] = [];
  let current = "";
  for (const token of table.matchAll(/"((?:[^"\\]|\\.)*)"|,/g)) {
    if (token[0] === ",") {
      lines.push(current);
      current = "";
    } else {
      current += token[1].replace(/\\(.)/g, (_all, character: string) => {
        const replacement = escapes[character];
        if (replacement === undefined) throw new Error(`unknown escape \\${character}`);
        return replacement;
      });
    }
  }
  if (current !== "") lines.push(current);
  return lines.map((line) => `${line}\r\n`).join("");
}
