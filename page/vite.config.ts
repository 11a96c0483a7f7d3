import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vitest/config";
import { keptDocumentStyles } from "./src/styles/keptDocumentStyles";

// The render worker has no document, but the entity decoder's browser build
// decodes through one; the worker gets the build that carries its own table.
function entityDecoderWithoutDocument(): Plugin {
  const entry = fileURLToPath(
    new URL("./node_modules/decode-named-character-reference/index.js", import.meta.url),
  );
  return {
    name: "entity-decoder-without-document",
    enforce: "pre",
    resolveId: (source) => (source === "decode-named-character-reference" ? entry : null),
  };
}

export default defineConfig({
  // The host serves the page from its own origin; absolute asset paths keep
  // every document path (including fallbacks) pointing at the same files.
  base: "/",
  server: { port: 1420, strictPort: true },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    // One file per chunk keeps the embedded set small and predictable.
    modulePreload: false,
    cssCodeSplit: false,
  },
  css: { postcss: { plugins: [keptDocumentStyles()] } },
  worker: { plugins: () => [entityDecoderWithoutDocument()] },
  test: {
    environment: "node",
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
  },
});
