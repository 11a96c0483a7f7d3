import { defineConfig } from "vitest/config";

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
  test: {
    environment: "node",
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
  },
});
