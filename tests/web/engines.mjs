// SPDX-License-Identifier: GPL-3.0-or-later
// The other two browser engines for the page's tests, both from Debian: firefox-esr driven
// over WebDriver BiDi with puppeteer-core (as scripts/web installed it), and WebKitGTK's
// MiniBrowser through WebKitWebDriver over classic WebDriver (a small client of our own; it
// needs an X server, DISPLAY). Each is opened as one "tab" with the same few calls:
//   evaluate(fn, ...args)   runs fn in the page, resolves to its (JSON) result
//   waitFor(fn, arg, ms)    polls fn in the page until it is truthy; false on time out
//   drag(a, b) tap(a)       by mouse, at page points (CSS pixels)
//   touchInput              WebKit only: drag and tap as touch actions of its driver
//   goto(url) reload() close()
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

const poll = (ms) => new Promise((done) => setTimeout(done, ms));

async function waitInPage(evaluate, fn, arg, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await evaluate(fn, arg).catch(() => null);
    if (value) return value;
    if (Date.now() > end) return false;
    await poll(50);
  }
}

// The steps of a drag: pressed at a, eight moves to b, released there.
function dragPath(a, b) {
  const points = [];
  for (let i = 1; i <= 8; ++i) points.push({ x: a.x + ((b.x - a.x) * i) / 8, y: a.y + ((b.y - a.y) * i) / 8 });
  return points;
}

// --- firefox-esr over WebDriver BiDi -------------------------------------------------------

export function firefoxPath() {
  for (const p of [process.env.SPIDER_FIREFOX, "/usr/bin/firefox-esr", "/usr/bin/firefox"]) if (p && existsSync(p)) return p;
  return null;
}

export async function openFirefox({ width = 1280, height = 720 } = {}) {
  const { default: puppeteer } = await import(
    new URL("../../build-web/npm/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js", import.meta.url));
  const profile = mkdtempSync(join(tmpdir(), "spider-firefox-"));
  const browser = await puppeteer.launch({
    browser: "firefox", executablePath: firefoxPath(), headless: true, userDataDir: profile,
    extraPrefsFirefox: { "media.autoplay.default": 0, "browser.download.dir": profile, "browser.download.folderList": 2 },
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport({ width, height });
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e.message || e)));
  const evaluate = (fn, ...args) => page.evaluate(fn, ...args);
  return {
    name: `firefox ${(await browser.version()).replace(/^firefox\//, "")}`,
    errors,
    evaluate,
    waitFor: (fn, arg, timeout = 15000) => waitInPage(evaluate, fn, arg, timeout),
    async goto(url) {
      await page.goto(url);
    },
    async reload() {
      await page.reload();
    },
    async drag(a, b) {
      await page.mouse.move(a.x, a.y);
      await page.mouse.down();
      for (const p of dragPath(a, b)) await page.mouse.move(p.x, p.y);
      await page.mouse.up();
    },
    async tap(a) {
      await page.mouse.click(a.x, a.y);
    },
    // Types the text into what has the focus.
    async type(text) {
      await page.keyboard.type(text);
    },
    async close() {
      await browser.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// --- WebKitGTK's MiniBrowser through WebKitWebDriver ---------------------------------------

const MiniBrowsers = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                      "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser"];
export function miniBrowserPath() {
  for (const p of [process.env.SPIDER_MINIBROWSER, ...MiniBrowsers]) if (p && existsSync(p)) return p;
  return null;
}

function freePort() {
  return new Promise((done, fail) => {
    const s = createServer();
    s.once("error", fail);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => done(port));
    });
  });
}

export async function openWebKit({ width = 1280, height = 720 } = {}) {
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], { stdio: "ignore" });
  const ended = new Promise((done) => driver.once("exit", done));
  const base = `http://127.0.0.1:${port}`;
  // Every command answers within a minute, or the test fails rather than hangs.
  async function call(method, path, body) {
    const response = await fetch(base + path, {
      method, headers: { "content-type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(60000),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }
  let up = false;
  for (let i = 0; i < 100 && !up; ++i) up = await call("GET", "/status").then(() => true, () => poll(50).then(() => false));
  if (!up) {
    driver.kill();
    throw new Error("WebKitWebDriver did not start");
  }
  let session;
  try {
    session = await call("POST", "/session", { capabilities: { alwaysMatch: {
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: miniBrowserPath(), args: ["--automation"] },
    } } });
  } catch (error) {
    driver.kill();
    throw error;
  }
  const s = `/session/${session.sessionId}`;
  // The window's outer size, so that the page's own size comes out as asked.
  await call("POST", `${s}/window/rect`, { width, height });
  const inner = await call("POST", `${s}/execute/sync`, { script: "return [innerWidth, innerHeight]", args: [] });
  await call("POST", `${s}/window/rect`, { width: width + (width - inner[0]), height: height + (height - inner[1]) });
  const evaluate = (fn, ...args) =>
    call("POST", `${s}/execute/sync`, { script: `return (${fn})(...arguments);`, args });
  const act = (pointerType, steps) => call("POST", `${s}/actions`, {
    actions: [{ type: "pointer", id: pointerType, parameters: { pointerType }, actions: steps }],
  }).then(() => call("DELETE", `${s}/actions`));
  const at = (p, duration = 0) => ({ type: "pointerMove", duration, origin: "viewport", x: Math.round(p.x), y: Math.round(p.y) });
  const pointer = (pointerType) => ({
    drag: (a, b) => act(pointerType, [at(a), { type: "pointerDown", button: 0 }, { type: "pause", duration: 20 },
                                      ...dragPath(a, b).map((p) => at(p, 16)), { type: "pointerUp", button: 0 }]),
    tap: (a) => act(pointerType, [at(a), { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]),
  });
  return {
    name: `webkit ${session.capabilities.browserVersion}`,
    errors: [],
    evaluate,
    waitFor: (fn, arg, timeout = 15000) => waitInPage(evaluate, fn, arg, timeout),
    mouse: pointer("mouse"),
    touchInput: pointer("touch"),
    async goto(url) {
      await call("POST", `${s}/url`, { url });
    },
    async reload() {
      await call("POST", `${s}/refresh`, {});
    },
    drag(a, b) {
      return this.mouse.drag(a, b);
    },
    tap(a) {
      return this.mouse.tap(a);
    },
    // Types the text into what has the focus.
    type(text) {
      const keys = [...text].flatMap((c) => [{ type: "keyDown", value: c }, { type: "keyUp", value: c }]);
      return call("POST", `${s}/actions`, { actions: [{ type: "key", id: "keys", actions: keys }] })
        .then(() => call("DELETE", `${s}/actions`));
    },
    async close() {
      await call("DELETE", s).catch(() => {});
      driver.kill();
      await Promise.race([ended, poll(2000)]);
    },
  };
}
