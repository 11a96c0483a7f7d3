// Only the page's own document may reach the host. Frames and navigations
// to any other address never load, so no foreign script gets to call a
// command or the opener, and a document's links hand their address to the
// system opener instead of navigating.

import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import http from "node:http";
import net from "node:net";
import path from "node:path";
import { test } from "node:test";
import { Key, PAGE_ORIGIN, fixture, openerLog, registerOpenerHandler, sleep } from "./index.mjs";
import { generateDocument } from "../../bench/generate-document.mjs";
import { openDocumentThroughDialog } from "./lib/document-actions.mjs";
import { pieceCount } from "./lib/large-document.mjs";
import { chooseMenuEntry } from "./lib/ui.mjs";

const PAGE_ENTRY = `${PAGE_ORIGIN}/index.html`;

// A document that, if it ever ran, would call the opener through the bridge
// and tell its parent: either would show in the checks below.
function canaryHtml(tag) {
  return `<!doctype html><p>canary ${tag}</p><script>
    parent.postMessage("canary:${tag}", "*");
    window.webkit.messageHandlers.quillview.postMessage(
      JSON.stringify({ command: "opener_open", args: { url: "https://canary.example/${tag}" } }));
  </script>`;
}

// A web server that logs every request, and a TLS port that logs every
// connection; nothing should ever reach either.
async function startCanaryServers(t) {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push(request.url);
    response.writeHead(200, { "Content-Type": "text/html" });
    response.end(canaryHtml(`http${request.url}`));
  });
  const connections = [];
  const tls = net.createServer((socket) => {
    connections.push(socket.remoteAddress);
    socket.destroy();
  });
  const listen = (s) =>
    new Promise((resolve) => s.listen(0, "127.0.0.1", () => resolve(s.address().port)));
  const httpPort = await listen(server);
  const httpsPort = await listen(tls);
  t.after(() => {
    server.close();
    tls.close();
  });
  return {
    http: `http://127.0.0.1:${httpPort}`,
    https: `https://127.0.0.1:${httpsPort}`,
    contacts: () => [...requests, ...connections.map((from) => `tls from ${from}`)],
  };
}

// Collects what frames post to the page, so a loaded canary shows up.
function listenForCanaries(app) {
  return app.execute(`
    window.__canaryMessages = [];
    window.addEventListener("message", (event) => window.__canaryMessages.push(String(event.data)));
  `);
}

// Adds a frame showing `address`, waits for it to settle and reports what it holds.
function frameReport(app, address) {
  return app.executeAsync(
    `
    const [address, done] = arguments;
    const frame = document.createElement("iframe");
    let reported = false;
    const report = () => {
      if (reported) return;
      reported = true;
      let href = null;
      let body = null;
      try {
        href = frame.contentWindow.location.href;
        body = frame.contentDocument ? frame.contentDocument.body?.innerHTML ?? "" : null;
      } catch (error) {
        href = "unreachable: " + error.name;
      }
      frame.remove();
      done({ href, body });
    };
    frame.addEventListener("load", () => setTimeout(report, 300));
    setTimeout(report, 2500);
    frame.src = address;
    document.body.appendChild(frame);
  `,
    address,
  );
}

async function pageAddress(app) {
  return app.session.url();
}

async function windowHandles(app) {
  return app.session.command("GET", "/window/handles");
}

test("foreign frames, navigations and windows never load, so no foreign script reaches the host", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  registerOpenerHandler(home);
  const servers = await startCanaryServers(t);
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  await listenForCanaries(app);

  const frames = [
    {
      what: "a data: address",
      address: `data:text/html,${encodeURIComponent(canaryHtml("data"))}`,
    },
    { what: "about:blank", address: "about:blank" },
    { what: "another host of the page's scheme", address: "quillview://other/index.html" },
    { what: "the page's scheme without a host", address: "quillview:index.html" },
    { what: "an http address", address: `${servers.http}/frame` },
    { what: "an https address", address: `${servers.https}/frame` },
  ];
  for (const { what, address } of frames) {
    await t.test(`a frame showing ${what} stays empty`, async () => {
      const report = await frameReport(app, address);
      assert.deepEqual(report, { href: "about:blank", body: "" });
    });
  }

  const navigations = [
    `${servers.http}/navigation`,
    `${servers.https}/navigation`,
    `data:text/html,${encodeURIComponent(canaryHtml("navigation"))}`,
    "quillview://other/index.html",
    "file:///etc/hostname",
  ];
  for (const address of navigations) {
    await t.test(`the page does not leave for ${address.slice(0, 40)}`, async () => {
      await app.execute("location.href = arguments[0];", address);
      await sleep(700);
      assert.equal(await pageAddress(app), PAGE_ENTRY);
      assert.equal(await app.text(".tab.active > span"), "SELAMAT_DATANG.md");
    });
  }

  await t.test("window.open answers null and opens no window", async () => {
    const opened = await app.execute(
      `return [arguments[0], arguments[1], "about:blank"].map((address) => window.open(address) === null);`,
      `${servers.http}/window`,
      `data:text/html,${encodeURIComponent(canaryHtml("window"))}`,
    );
    assert.deepEqual(opened, [true, true, true]);
    await sleep(700);
    assert.equal((await windowHandles(app)).length, 1);
  });

  await sleep(1_000);
  assert.deepEqual(await app.execute("return window.__canaryMessages;"), []);
  assert.deepEqual(servers.contacts(), []);
  assert.deepEqual(openerLog(home), []);
  assert.equal(await pageAddress(app), PAGE_ENTRY);

  // The same call from the page's own document does reach the opener, so
  // the empty log above is not a blind check.
  const reply = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    window.webkit.messageHandlers.quillview
      .postMessage(JSON.stringify({ command: "opener_open", args: { url: "https://canary.example/own" } }))
      .then((raw) => done(JSON.parse(raw)), (error) => done({ bridge: String(error) }));
  `);
  assert.equal(reply.error, undefined);
  await app.waitFor(() => openerLog(home).length > 0, { message: "the page's own open" });
  assert.deepEqual(openerLog(home), ["https://canary.example/own"]);
  assert.equal(await app.stop(), 0);
});

test("a document's links hand their address to the opener and never navigate", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  registerOpenerHandler(home);
  const servers = await startCanaryServers(t);
  const document = path.join(home.docs, "tautan.md");
  const web = `${servers.http}/link`;
  writeFileSync(
    document,
    [
      "# Tautan",
      "",
      `- [ke web](${web})`,
      "- [relatif](lain.md)",
      "- [berkas](file:///etc/hostname)",
      "- [halaman sendiri](quillview://app/index.html)",
      "- [skrip](javascript:location.href='http://127.0.0.1:1/')",
      "",
    ].join("\n"),
  );

  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  await app.keys(Key.Control, "o");
  await app.chooseInFileDialog(document);
  await app.waitForText(".tab.active > span", "tautan.md");

  const links = await app.$$(".markdown-body a");
  const labels = await app.texts(".markdown-body a");
  assert.deepEqual(labels, ["ke web", "relatif", "berkas", "halaman sendiri", "skrip"]);
  for (const link of links) {
    await app.click(link);
    await sleep(300);
    assert.equal(await pageAddress(app), PAGE_ENTRY);
  }

  await app.waitFor(() => openerLog(home).length > 0, { message: "the web link to be opened" });
  await sleep(1_000);
  assert.deepEqual(openerLog(home), [web], "only the web address, once");
  assert.deepEqual(servers.contacts(), [], "the page itself fetched nothing");
  assert.equal((await windowHandles(app)).length, 1);
  assert.equal(await app.text(".tab.active > span"), "tautan.md");
  assert.equal(await app.stop(), 0);
});

// The web process's module lends the page, beside the bridge, a way to say
// that a document was let go or that nothing is open; a frame, even of the
// page's own origin, gets nothing of it.
test("the page alone gets the web process's hint for documents let go", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const app = await startApp({ home: makeHome() });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  const found = await app.execute(`
    const frame = document.createElement("iframe");
    document.body.append(frame);
    const inFrame = typeof frame.contentWindow.__QUILLVIEW_ENGINE__;
    frame.remove();
    const hint = window.__QUILLVIEW_ENGINE__;
    return {
      page: [typeof hint?.documentAbandoned, typeof hint?.nothingOpen],
      answer: String(hint?.documentAbandoned()),
      inFrame,
    };
  `);
  assert.deepEqual(found, {
    page: ["function", "function"],
    answer: "undefined",
    inFrame: "undefined",
  });
});

// Closing the last tab has the engine drop its caches and compiled code
// inside the web process, and the page end its idle renderers; the page must
// come through it whole, and render large documents in fresh ones.
test("after the last tab closes and the engine gives its memory back, documents still open", async (t) => {
  const { makeHome, startApp } = fixture(t);
  const home = makeHome();
  const large = path.join(home.docs, "besar.md");
  writeFileSync(large, generateDocument({ size: 200_000, seed: 3 }));
  const app = await startApp({ home });
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  await app.click(".tab.active .tab-close");
  await app.waitForText(".empty-state", "Open a .md file to get started");
  // The release runs half a second after the report.
  await sleep(1_500);

  await chooseMenuEntry(app, "File", "SELAMAT_DATANG.md");
  await app.waitForText(".tab.active > span", "SELAMAT_DATANG.md");
  await app.waitFor(async () => (await app.$$("#markdown-content h1")).length > 0, {
    message: "the welcome document rendered again",
  });
  await openDocumentThroughDialog(app, large);
  await app.waitFor(
    async () => (await app.$$('#markdown-content > .document-blocks[aria-busy="false"]')).length,
    { timeout: 60_000, message: "the large document rendered in full" },
  );
  assert.ok((await pieceCount(app)) > 1, "the large document came in pieces");
  assert.deepEqual(await app.$$(".render-failure"), []);
  assert.equal(await app.stop(), 0);
});
