// Reader actions that the render tests and the render benchmark share:
// opening documents and folders through the File menu and the native
// dialogs, and reading computed styles.

import { chooseMenuEntry } from "./ui.mjs";
import { waitFor } from "./wait.mjs";

// The label a tab shows for `file`: the part after the last separator.
function labelOf(file) {
  return file.slice(file.lastIndexOf("/") + 1);
}

// "Open File", the path typed into the native dialog, then the new tab active.
export async function openDocumentThroughDialog(app, file) {
  await chooseMenuEntry(app, "File", "Open File");
  await app.chooseInFileDialog(file);
  await app.waitForText(".tab.active > span", (text) => text === labelOf(file));
}

// "Open Folder", the folder typed into the native dialog, then its list shown.
export async function openFolderThroughDialog(app, folder) {
  await chooseMenuEntry(app, "File", "Open Folder");
  await app.chooseInFolderDialog(folder);
  // The label is shown upper-cased by the style sheet; its text is not.
  await waitFor(
    async () => {
      const label = await app.$(".folder-label");
      return label && (await app.session.property(label, "textContent")) === labelOf(folder);
    },
    { message: `the folder ${labelOf(folder)} listed` },
  );
}

// Computed style properties of the first element matching `css`, by name.
export function computedStyle(app, css, ...properties) {
  return app.execute(
    `const element = document.querySelector(arguments[0]);
     if (!element) throw new Error("nothing matches " + arguments[0]);
     const style = getComputedStyle(element);
     return Object.fromEntries(arguments[1].map((name) => [name, style.getPropertyValue(name)]));`,
    css,
    properties,
  );
}

// "#1e1e2e" as the web view reports a computed colour: "rgb(30, 30, 46)".
export function rgb(hex) {
  const value = Number.parseInt(hex.slice(1), 16);
  return `rgb(${(value >> 16) & 255}, ${(value >> 8) & 255}, ${value & 255})`;
}
