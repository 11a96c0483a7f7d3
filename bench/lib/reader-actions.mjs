// What the render benchmarks do in the running reader: open a folder entry,
// close its tab again, and show ready-made HTML in the content area to time
// the web view alone.

const activeTabLabel = (app) =>
  app.execute(`return document.querySelector(".tab.active > span")?.textContent ?? null;`);

export async function clickFileItem(app, name) {
  const item = await app.waitFor(
    () =>
      app.execute(
        `return [...document.querySelectorAll(".file-item")]
           .find((item) => item.textContent.endsWith(arguments[0])) ?? null;`,
        name,
      ),
    { message: `the folder entry ${name}` },
  );
  await app.click(item);
}

export async function waitForActiveTab(app, name, { timeout = 60_000 } = {}) {
  await app.waitFor(async () => (await activeTabLabel(app)) === name, {
    timeout,
    message: `${name} active`,
  });
}

// Closes the tab of `name` with a real click and comes back to the small
// resting document, so that a large document is off the page before the
// next measurement.
export async function closeTab(app, name, restName) {
  const close = await app.execute(
    `return [...document.querySelectorAll(".tab")]
       .find((tab) => tab.firstElementChild.textContent === arguments[0])
       ?.querySelector(".tab-close") ?? null;`,
    name,
  );
  await app.click(close);
  await app.waitFor(
    async () =>
      (await app.execute(
        `return ![...document.querySelectorAll(".tab > span")].some((s) => s.textContent === arguments[0]);`,
        name,
      )) || null,
    { timeout: 120_000, message: `the tab ${name} to close` },
  );
  if ((await activeTabLabel(app)) !== restName) await clickFileItem(app, restName);
  await waitForActiveTab(app, restName);
}

// Puts the HTML into a fresh container beside the reader's own, forces
// layout, waits for the paint after it, and removes it again. Leaves the
// time and the shape shown (element count, first and last element's text)
// in window.__benchFloor. The work starts in a task of its own, so that the
// WebDriver call returns at once and no request has to outlast it.
const SHOW_STATIC_HTML = `
  window.__benchFloor = null;
  setTimeout(() => {
    const html = window.__benchHtml.join("");
    delete window.__benchHtml;
    const holder = document.createElement("div");
    holder.className = "markdown-body";
    const content = document.querySelector(".content");
    const start = performance.now();
    holder.innerHTML = html;
    content.prepend(holder);
    void holder.offsetHeight;
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const ms = performance.now() - start;
      const shape = {
        count: holder.childElementCount,
        firstText: holder.firstElementChild?.textContent,
        lastText: holder.lastElementChild?.textContent,
      };
      holder.remove();
      window.__benchFloor = { ms, shape };
    }));
  }, 0);
`;

// WebDriver carries script arguments as one JSON request; tens of megabytes
// of HTML go over in slices instead.
const SLICE = 4 * 1024 * 1024;

export async function showStaticHtml(app, html, { timeout = 900_000 } = {}) {
  await app.execute("window.__benchHtml = [];");
  for (let start = 0; start < html.length; start += SLICE) {
    await app.execute("window.__benchHtml.push(arguments[0]);", html.slice(start, start + SLICE));
  }
  await app.execute(SHOW_STATIC_HTML);
  return app.waitFor(() => app.execute("return window.__benchFloor;"), {
    timeout,
    interval: 250,
    message: "the static HTML to be shown",
  });
}
