// A local stand-in for the web servers that documents take their images
// from. On a machine without a network, every remote image waits on the name
// server, and the web view's network process keeps each waiting request; a
// long run would then measure that queue instead of the reader. Served from
// here, each image loads and is shown as it would be on a connected machine.

import http from "node:http";
// zlib's crc32 came with Node.js 20.15.
import { crc32, deflateSync } from "node:zlib";
import { IMAGE_ORIGIN } from "../generate-document.mjs";

function pngChunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const check = Buffer.alloc(4);
  check.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, check]);
}

// An RGB picture of `width` × `height` pixels with a gradient, so that the
// web view has real pixels to decode and paint.
export function gradientPng(width, height) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits per channel, RGB, no interlace
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    const row = y * (width * 3 + 1); // each row starts with filter type 0
    for (let x = 0; x < width; x += 1) {
      rows.set([(x * 255) / width, (y * 255) / height, 128], row + 1 + x * 3);
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk("IHDR", header),
    pngChunk("IDAT", deflateSync(rows)),
    pngChunk("IEND", Buffer.alloc(0)),
  ]);
}

// Serves the same picture for every path on 127.0.0.1 and counts requests.
// Answers { origin, served(), close(), withLocalImages(text) }, the last
// pointing a generated document's images at this server.
export async function startImageServer({ width = 160, height = 90 } = {}) {
  const picture = gradientPng(width, height);
  let served = 0;
  const server = http.createServer((request, response) => {
    served += 1;
    response.writeHead(200, { "Content-Type": "image/png", "Content-Length": picture.length });
    response.end(picture);
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    served: () => served,
    withLocalImages: (text) => text.replaceAll(`${IMAGE_ORIGIN}/`, `${origin}/`),
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
