// A small W3C WebDriver client over HTTP, enough to drive QuillView's web
// view through WebKitWebDriver.

const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

// Key codes of the W3C key table used by the tests.
export const Key = Object.freeze({
  Enter: "\uE007",
  Escape: "\uE00C",
  Backspace: "\uE003",
  Tab: "\uE004",
  Shift: "\uE008",
  Control: "\uE009",
  Alt: "\uE00A",
  ArrowUp: "\uE013",
  ArrowDown: "\uE015",
  ArrowLeft: "\uE012",
  ArrowRight: "\uE014",
  PageUp: "\uE00E",
  PageDown: "\uE00F",
  End: "\uE010",
  Home: "\uE011",
  Delete: "\uE017",
  Space: "\uE00D",
  F1: "\uE031",
  F4: "\uE034",
  F5: "\uE035",
  F10: "\uE03A",
  F11: "\uE03B",
});

export class WebDriverError extends Error {
  constructor(method, path, status, value) {
    const code = value?.error ?? `HTTP ${status}`;
    super(`${method} ${path} failed: ${code}: ${value?.message ?? ""}`.trim());
    this.code = code;
    this.status = status;
  }
}

export async function driverRequest(baseUrl, method, path, body) {
  const response = await fetch(baseUrl + path, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  let parsed;
  try {
    parsed = text ? JSON.parse(text) : {};
  } catch {
    throw new WebDriverError(method, path, response.status, { message: text });
  }
  if (!response.ok) throw new WebDriverError(method, path, response.status, parsed.value);
  return parsed.value;
}

export function elementId(reference) {
  const id = reference?.[ELEMENT_KEY];
  if (!id) throw new Error(`not an element reference: ${JSON.stringify(reference)}`);
  return id;
}

export class WebDriverSession {
  constructor(baseUrl, sessionId, capabilities) {
    this.baseUrl = baseUrl;
    this.id = sessionId;
    this.capabilities = capabilities;
  }

  static async create(baseUrl, capabilities) {
    const value = await driverRequest(baseUrl, "POST", "/session", {
      capabilities: { alwaysMatch: capabilities },
    });
    return new WebDriverSession(baseUrl, value.sessionId, value.capabilities);
  }

  command(method, path, body) {
    return driverRequest(this.baseUrl, method, `/session/${this.id}${path}`, body);
  }

  setTimeouts(timeouts) {
    return this.command("POST", "/timeouts", timeouts);
  }

  async findElements(css, from) {
    const scope = from === undefined ? "" : `/element/${elementId(from)}`;
    return this.command("POST", `${scope}/elements`, { using: "css selector", value: css });
  }

  click(element) {
    return this.command("POST", `/element/${elementId(element)}/click`, {});
  }

  sendKeys(element, text) {
    return this.command("POST", `/element/${elementId(element)}/value`, { text });
  }

  text(element) {
    return this.command("GET", `/element/${elementId(element)}/text`);
  }

  attribute(element, name) {
    return this.command(
      "GET",
      `/element/${elementId(element)}/attribute/${encodeURIComponent(name)}`,
    );
  }

  property(element, name) {
    return this.command(
      "GET",
      `/element/${elementId(element)}/property/${encodeURIComponent(name)}`,
    );
  }

  // Runs a function body in the page; `arguments` holds args.
  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  // Runs a function body whose last argument is the callback that finishes it.
  executeAsync(script, args = []) {
    return this.command("POST", "/execute/async", { script, args });
  }

  performActions(actions) {
    return this.command("POST", "/actions", { actions });
  }

  releaseActions() {
    return this.command("DELETE", "/actions");
  }

  async screenshot() {
    return Buffer.from(await this.command("GET", "/screenshot"), "base64");
  }

  title() {
    return this.command("GET", "/title");
  }

  url() {
    return this.command("GET", "/url");
  }

  delete() {
    return this.command("DELETE", "");
  }
}

// One keyboard source pressing `keys` down in order and releasing them in
// reverse: a chord like Control+F, or a single key.
export function keyChord(...keys) {
  const down = keys.map((value) => ({ type: "keyDown", value }));
  const up = [...keys].reverse().map((value) => ({ type: "keyUp", value }));
  return [{ type: "key", id: "keyboard", actions: [...down, ...up] }];
}
