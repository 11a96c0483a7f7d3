// Fails when a file of the page imports a package that package.json does not
// declare: such an import works only while another package happens to pull
// the undeclared one in, and breaks when that package changes.
import fs from "node:fs";
import { isBuiltin } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";

const pageRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const skippedFolders = new Set(["node_modules", "dist", "patches"]);
const sourceFile = /\.(ts|tsx|js|jsx|mjs|cjs|mts|cts)$/;

export function packageNameOf(specifier) {
  const bare = specifier.split("?")[0];
  if (bare.startsWith(".") || bare.startsWith("/") || isBuiltin(bare)) return null;
  const parts = bare.split("/");
  return bare.startsWith("@") ? parts.slice(0, 2).join("/") : parts[0];
}

// A type-only package such as "hast" is declared as "@types/hast".
function typesPackageOf(name) {
  return `@types/${name.startsWith("@") ? name.slice(1).replace("/", "__") : name}`;
}

function* sourceFiles(folder) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    if (entry.isDirectory()) {
      if (!skippedFolders.has(entry.name)) yield* sourceFiles(path.join(folder, entry.name));
    } else if (sourceFile.test(entry.name)) {
      yield path.join(folder, entry.name);
    }
  }
}

export function undeclaredImports(root = pageRoot) {
  const manifest = JSON.parse(fs.readFileSync(path.join(root, "package.json"), "utf8"));
  const declared = new Set([
    ...Object.keys(manifest.dependencies ?? {}),
    ...Object.keys(manifest.devDependencies ?? {}),
  ]);
  const found = [];
  for (const file of sourceFiles(root)) {
    const { importedFiles } = ts.preProcessFile(fs.readFileSync(file, "utf8"), true, true);
    for (const { fileName } of importedFiles) {
      const name = packageNameOf(fileName);
      if (name === null || declared.has(name) || declared.has(typesPackageOf(name))) continue;
      found.push({ file: path.relative(root, file), name });
    }
  }
  return found;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const found = undeclaredImports();
  for (const { file, name } of found) {
    console.error(`${file}: imports "${name}", which package.json does not declare`);
  }
  process.exit(found.length === 0 ? 0 : 1);
}
