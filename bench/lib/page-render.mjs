// The page's own Markdown rendering, run in Node: the static HTML that the
// reader ends up showing for a text, to put into the web view as a floor, and
// the shape of its top-level elements, to tell when the real view is complete.

import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const pageRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../page");

// The footnote section comes with its list empty and the notes beside it, for
// the view to show those near the screen; the floor shows it whole.
function wholeHtml(part) {
  if (part.kind !== "footnotes") return part.html;
  const listEnd = part.html.lastIndexOf("</ol>");
  return (
    part.html.slice(0, listEnd) +
    part.groups.map((group) => group.html).join("") +
    part.html.slice(listEnd)
  );
}

// The view holds only the notes near the screen, so the end of a document
// with footnotes shows as the list's last note.
function lastNoteText(section) {
  const notes = section.querySelectorAll(":scope > ol > li");
  return notes.length > 0 ? notes[notes.length - 1].textContent : undefined;
}

// Loads the page's modules through Vite, so that its TypeScript and JSX run in
// Node with the page's own packages. `render(text)` answers the HTML, the
// path the page takes for a text of that length, and the shape: the number
// of top-level elements, the texts of the first and the last, and the text
// that shows at the end (the last note, when the last is the footnote section).
export async function startPageRenderer() {
  const requireFromPage = createRequire(path.join(pageRoot, "package.json"));
  const load = (name) => import(pathToFileURL(requireFromPage.resolve(name)).href);
  const { createServer } = await load("vite");
  const server = await createServer({
    root: pageRoot,
    configFile: false,
    logLevel: "error",
    appType: "custom",
    server: { middlewareMode: true, hmr: false, ws: false },
    optimizeDeps: { noDiscovery: true, include: [] },
  });
  const [{ MarkdownView, largeDocumentThreshold }, { renderPieces }] = await Promise.all([
    server.ssrLoadModule("/src/markdown/MarkdownView.tsx"),
    server.ssrLoadModule("/src/markdown/large/convert/index.ts"),
  ]);
  const { JSDOM } = await load("jsdom");
  const { createElement } = await load("react");
  const { renderToStaticMarkup } = await load("react-dom/server");

  // Below the threshold the view renders the whole text in one go, and under
  // react-dom/server it does so completely; the shape is read from the HTML.
  const renderWhole = (text) => {
    const html = renderToStaticMarkup(createElement(MarkdownView, { text }));
    return { html, path: "whole text", shape: undefined };
  };

  // Above it the view fills in pieces after mounting, which a server render
  // never reaches, so the pieces are rendered here as the render worker
  // renders them, into the HTML that the view adds. Pieces are separated by
  // line ends, as the view separates them.
  const renderPiecewise = (text) => {
    const parts = [];
    let footnoteHtml = "";
    const shape = {
      count: 0,
      firstText: undefined,
      lastText: undefined,
      endText: undefined,
    };
    for (const part of renderPieces(text)) {
      const html = wholeHtml(part);
      if (html === "") continue;
      parts.push(html);
      if (part.kind === "footnotes") footnoteHtml = html;
      // The elements as the web view's parser makes them, read as its
      // textContent gives them.
      const elements = [...JSDOM.fragment(html).children];
      if (elements.length === 0) continue;
      const lastText = elements.at(-1).textContent;
      shape.count += elements.length;
      shape.firstText ??= elements[0].textContent;
      shape.lastText = lastText;
      shape.endText = part.kind === "footnotes" ? lastNoteText(elements.at(-1)) : lastText;
    }
    // The footnote section apart too, for a text that is put into a larger
    // one, whose end the section has to move to.
    const bodyHtml = parts.filter((html) => html !== footnoteHtml).join("\n");
    return { html: parts.join("\n"), bodyHtml, footnoteHtml, path: "pieces", shape };
  };

  return {
    largeDocumentThreshold,
    render: (text) =>
      text.length < largeDocumentThreshold ? renderWhole(text) : renderPiecewise(text),
    close: () => server.close(),
  };
}
