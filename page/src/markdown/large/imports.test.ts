import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";
import { describe, expect, it } from "vitest";

// The large-document path is cut into folders of one job each. Each folder
// shows the rest of the program only what its index exports, and modules
// import each other in one direction only: a circle would tie pieces of it
// together that have separate jobs.
const large = path.dirname(fileURLToPath(import.meta.url));
const sources = path.resolve(large, "../..");

// What each folder offers the rest of the program. A name added here is a
// decision about the folder's face, not a side effect of a change inside it.
const publicFaces: Record<string, string[]> = {
  convert: [
    "HtmlPart",
    "NESTED_LINK",
    "NoteGroup",
    "ParsedElsewhere",
    "finishApart",
    "placeholderMarker",
    "renderPieces",
    "renderPlannedPieces",
  ],
  parse: ["BlockPass", "Labels", "parsePiece", "piecesOfRead", "readBlockPass"],
  plan: [
    "GuessedStretch",
    "LabelKind",
    "Piece",
    "PieceEntry",
    "PiecePlan",
    "PieceSizes",
    "StretchPieces",
    "StretchRead",
    "cutPointsInStretches",
    "cutsInStretch",
    "defaultPieceSizes",
    "findCutPoints",
    "guessStretches",
    "longestRenderedLine",
    "nextStretchIn",
    "parsePiecesOfRead",
    "stretchesFrom",
    "textToPlan",
  ],
  view: [
    "createPieceWindow",
    "defaultPieceWindowOptions",
    "registerShownPieces",
    "showPieces",
    "shownPiecesIn",
  ],
  workers: [
    "HelperPieces",
    "RenderReply",
    "RenderRequest",
    "StretchReaders",
    "helpWithStretch",
    "helperWork",
    "prepareRenderWorker",
    "releaseIdleRenderWorkers",
    "setRenderWorkerFactory",
    "startRenderJob",
  ],
};

const isSource = (file: string) => /\.tsx?$/.test(file);
const isTest = (file: string) => file.includes(".test.");

function filesUnder(folder: string): string[] {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) return filesUnder(full);
    return isSource(entry.name) ? [full] : [];
  });
}

function parsed(file: string): ts.SourceFile {
  return ts.createSourceFile(file, fs.readFileSync(file, "utf8"), ts.ScriptTarget.Latest);
}

// The files of the page that `file` imports or re-exports from, resolved to
// paths without their extension (a folder's index as the folder's index).
function importedBy(file: string): string[] {
  const found: string[] = [];
  for (const statement of parsed(file).statements) {
    const from =
      (ts.isImportDeclaration(statement) || ts.isExportDeclaration(statement)) &&
      statement.moduleSpecifier &&
      ts.isStringLiteral(statement.moduleSpecifier)
        ? statement.moduleSpecifier.text
        : undefined;
    if (!from?.startsWith(".")) continue;
    const target = path.resolve(path.dirname(file), from);
    const isFolder = fs.existsSync(target) && fs.statSync(target).isDirectory();
    found.push(isFolder ? path.join(target, "index") : target.replace(/\.tsx?$/, ""));
  }
  return found;
}

// Names a module exports, types included; `*` for an export of everything,
// which no face can pin.
function exportedNames(file: string): string[] {
  const names: string[] = [];
  for (const statement of parsed(file).statements) {
    if (ts.isExportDeclaration(statement)) {
      const clause = statement.exportClause;
      if (!clause) names.push("*");
      else if (ts.isNamedExports(clause)) names.push(...clause.elements.map((e) => e.name.text));
      else names.push(clause.name.text);
    } else if (
      ts.canHaveModifiers(statement) &&
      ts.getModifiers(statement)?.some((m) => m.kind === ts.SyntaxKind.ExportKeyword)
    ) {
      if (ts.isVariableStatement(statement)) {
        for (const declaration of statement.declarationList.declarations) {
          names.push(declaration.name.getText(parsed(file)));
        }
      } else if (
        "name" in statement &&
        statement.name &&
        ts.isIdentifier(statement.name as ts.Node)
      ) {
        names.push((statement.name as ts.Identifier).text);
      }
    }
  }
  return names.sort();
}

const folders = fs
  .readdirSync(large, { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

const withoutExtension = (file: string) => file.replace(/\.tsx?$/, "");

function importGraph(): Map<string, string[]> {
  const graph = new Map<string, string[]>();
  for (const file of filesUnder(large)) {
    if (!isTest(file)) graph.set(withoutExtension(file), importedBy(file));
  }
  return graph;
}

function circles(graph: Map<string, string[]>): string[][] {
  const found: string[][] = [];
  const done = new Set<string>();
  const trail: string[] = [];
  const visit = (module: string) => {
    const at = trail.indexOf(module);
    if (at >= 0) {
      found.push([...trail.slice(at), module].map((step) => path.relative(large, step)));
      return;
    }
    if (done.has(module)) return;
    trail.push(module);
    for (const next of graph.get(module) ?? []) visit(next);
    trail.pop();
    done.add(module);
  };
  for (const module of graph.keys()) visit(module);
  return found;
}

it("has no import circle", () => {
  const graph = importGraph();
  expect(graph.size).toBeGreaterThan(10);
  expect(circles(graph)).toEqual([]);
});

describe.each(Object.keys(publicFaces))("the %s folder", (folder) => {
  const root = path.join(large, folder);

  it("exports exactly its public face from its index", () => {
    expect(exportedNames(path.join(root, "index.ts"))).toEqual(publicFaces[folder]);
  });

  it("is reached from outside only through its index", () => {
    const index = path.join(root, "index");
    const reachingIn = filesUnder(sources)
      .filter((file) => !file.startsWith(root + path.sep))
      .flatMap((file) =>
        importedBy(file)
          .filter((target) => target.startsWith(root + path.sep) && target !== index)
          .map((target) => `${path.relative(sources, file)} → ${path.relative(sources, target)}`),
      );
    expect(reachingIn).toEqual([]);
  });
});

it("pins the face of every folder", () => {
  expect(folders.sort()).toEqual(Object.keys(publicFaces).sort());
});
