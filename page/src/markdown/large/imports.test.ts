import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { expect, it } from "vitest";

// The large-document path's modules import each other in one direction only:
// a circle would tie pieces of it together that have separate jobs.
const folder = path.dirname(fileURLToPath(import.meta.url));

function importsOf(): Map<string, string[]> {
  const graph = new Map<string, string[]>();
  for (const file of fs.readdirSync(folder)) {
    if (!/\.tsx?$/.test(file) || file.includes(".test.")) continue;
    const source = fs.readFileSync(path.join(folder, file), "utf8");
    const local = [...source.matchAll(/from "\.\/([^"]+)"/g)].map((match) => match[1]);
    graph.set(file.replace(/\.tsx?$/, ""), local);
  }
  return graph;
}

function circles(graph: Map<string, string[]>): string[][] {
  const found: string[][] = [];
  const done = new Set<string>();
  const path: string[] = [];
  const visit = (module: string) => {
    const at = path.indexOf(module);
    if (at >= 0) {
      found.push([...path.slice(at), module]);
      return;
    }
    if (done.has(module)) return;
    path.push(module);
    for (const next of graph.get(module) ?? []) visit(next);
    path.pop();
    done.add(module);
  };
  for (const module of graph.keys()) visit(module);
  return found;
}

it("has no import circle", () => {
  const graph = importsOf();
  expect(graph.size).toBeGreaterThan(10);
  expect(circles(graph)).toEqual([]);
});
