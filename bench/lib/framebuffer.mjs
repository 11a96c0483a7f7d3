// A private X display whose screen Xvfb keeps in a file (-fbdir), so a
// benchmark can watch what the program draws without asking the program or
// the X server anything: reading the file costs about a millisecond and
// adds no work to the process being timed.

import { spawn } from "node:child_process";
import { closeSync, mkdtempSync, openSync, readSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

const WIDTH = 1280;
const HEIGHT = 1024;

export async function startFramebufferDisplay() {
  const folder = mkdtempSync(path.join(tmpdir(), "quillview-bench-fb-"));
  const server = spawn(
    "Xvfb",
    [
      "-displayfd",
      "3",
      "-screen",
      "0",
      `${WIDTH}x${HEIGHT}x24`,
      "-fbdir",
      folder,
      "-nolisten",
      "tcp",
    ],
    { stdio: ["ignore", "ignore", "pipe", "pipe"] },
  );
  let errors = "";
  server.stderr.on("data", (chunk) => (errors += chunk));
  const displayNumber = await new Promise((resolve, reject) => {
    let text = "";
    server.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(Number(text.trim()));
    });
    server.once("exit", (code) => reject(new Error(`Xvfb exited with ${code}: ${errors}`)));
  });
  const file = path.join(folder, "Xvfb_screen0");
  return {
    display: `:${displayNumber}`,
    screen: new ScreenFile(file),
    async stop() {
      const exited = new Promise((resolve) => server.once("exit", resolve));
      server.kill("SIGTERM");
      await exited;
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// The screen file is in XWD format: a big-endian header, a colour map, then
// the pixel rows.
class ScreenFile {
  constructor(file) {
    this.descriptor = openSync(file, "r");
    const header = Buffer.alloc(100);
    readSync(this.descriptor, header, 0, 100, 0);
    const field = (index) => header.readUInt32BE(index * 4);
    const headerSize = field(0);
    const bytesPerLine = field(12);
    const colourCount = field(19);
    this.width = field(4);
    this.height = field(5);
    this.pixelOffset = headerSize + colourCount * 12;
    this.length = bytesPerLine * this.height;
  }

  // The whole screen's pixels, into `target` when given.
  read(target = Buffer.alloc(this.length)) {
    readSync(this.descriptor, target, 0, this.length, this.pixelOffset);
    return target;
  }

  close() {
    closeSync(this.descriptor);
  }
}
