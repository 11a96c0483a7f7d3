// Registers a stand-in for the system's browser and mail program in a
// temporary home: GIO's default-handler lookup finds it through the user's
// mimeapps.list, and each address it is given is appended to a log.

import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const DESKTOP_ID = "quillview-test-opener.desktop";
const SCHEMES = ["http", "https", "mailto", "tel"];

function logPath(home) {
  return path.join(home.root, "opener.log");
}

export function registerOpenerHandler(home) {
  const script = path.join(home.root, "opener-handler.sh");
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${logPath(home)}'\n`);
  chmodSync(script, 0o755);

  const applications = path.join(home.dataHome, "applications");
  mkdirSync(applications, { recursive: true });
  const mimeTypes = SCHEMES.map((scheme) => `x-scheme-handler/${scheme};`).join("");
  writeFileSync(
    path.join(applications, DESKTOP_ID),
    [
      "[Desktop Entry]",
      "Type=Application",
      "Name=QuillView test opener",
      `Exec=${script} %u`,
      `MimeType=${mimeTypes}`,
      "NoDisplay=true",
      "",
    ].join("\n"),
  );

  const defaults = SCHEMES.map((scheme) => `x-scheme-handler/${scheme}=${DESKTOP_ID}`);
  writeFileSync(
    path.join(home.configHome, "mimeapps.list"),
    [
      "[Default Applications]",
      ...defaults,
      "",
      "[Added Associations]",
      ...defaults.map((d) => `${d};`),
      "",
    ].join("\n"),
  );
}

// The addresses handed to the stand-in so far, oldest first.
export function openerLog(home) {
  const file = logPath(home);
  if (!existsSync(file)) return [];
  return readFileSync(file, "utf8").split("\n").filter(Boolean);
}
