// SPDX-License-Identifier: GPL-3.0-or-later
// The page in the system's chromium, headless, played as a player would: by mouse on a desktop
// page and by touch on a phone-sized page at device pixel ratio 3; the table compared with the
// desktop program's after the same moves (through the dump hook); undo, the status line,
// reload and Continue, the back button, a second tab refused, offline play after the first load;
// failing IndexedDB writes, a new version behind a caching server, Export as a download, a
// drag the system cancels, and the clock behind the notice to turn a phone.
//   node tests/web/page_test.mjs SITE_DIR NATIVE_PROGRAM
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import { launch, site } from "./browser.mjs";
import { check, failed } from "./checks.mjs";

const [siteDir, native] = process.argv.slice(2);
if (!siteDir || !native) {
  console.error("usage: page_test.mjs SITE_DIR NATIVE_PROGRAM");
  process.exit(2);
}
const Deal = 4242;

// --- the desktop program on the same deal and moves ---------------------------------------
function nativeDumps(lines) {
  const data = mkdtempSync(join(tmpdir(), "spider-native-"));
  try {
    const r = spawnSync(native, ["--headless", "--deal", String(Deal), "--data-dir", data, "--script", "-"],
                        { input: lines.join("\n") + "\n", encoding: "utf8", timeout: 60000 });
    if (r.status !== 0) throw new Error(`native program: ${r.stderr}`);
    return r.stdout.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// What must be the same on both: everything but the clock and what depends on the solver's
// timing (the status, and what the coach knows from the solver).
function table(state) {
  const { clock, status, bestMove, lostAt, wayBack, wayBackOffered, notice, ...rest } = state;
  return JSON.stringify(rest);
}

// --- driving the page ---------------------------------------------------------------------
async function open(browser, url) {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  page.on("pageerror", (e) => check(false, "page error: " + e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.dump(), null, { timeout: 30000 });
  return page;
}
const dump = (page) => page.evaluate(() => window.spiderPatience.dump());
const pointOf = (page, x, y) => page.evaluate(([a, b]) => window.spiderPatience.pointOf(a, b), [x, y]);
async function pointOfObject(page, name) {
  await page.waitForFunction((n) => window.spiderPatience.pointOfObject(n), name, { timeout: 10000 });
  return page.evaluate((n) => window.spiderPatience.pointOfObject(n), name);
}
// Polls an async check in the page (waitForFunction takes a promise as a truthy answer).
async function until(page, fn, arg, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await page.evaluate(fn, arg).catch(() => false)) return true;
    if (Date.now() > end) return false;
    await page.waitForTimeout(50);
  }
}
async function settle(page) {
  await page.waitForFunction(() => {
    const d = window.spiderPatience.dump();
    return d && d.animations === 0;
  }, null, { timeout: 15000 });
  await page.waitForTimeout(50);
}

// A move the table offers: the top card of one column onto a card one higher on top of another.
function findMove(state, skip = 0) {
  const tops = state.columns.map((c) => (c.length ? c[c.length - 1] : null));
  const found = [];
  tops.forEach((t, from) => {
    if (!t || !t.up) return;
    tops.forEach((u, to) => {
      if (from !== to && u && u.up && u.value === t.value + 1) found.push({ from: t.pos, to: u.pos });
    });
  });
  return found[skip] || null;
}

// The player's ways of moving, each both in the page and as the desktop script's line.
const Mouse = {
  async press(page, name) {
    const p = await pointOfObject(page, name);
    await page.mouse.click(p.x, p.y);
  },
  async drag(page, from, to) {
    const a = await pointOf(page, from[0], from[1]), b = await pointOf(page, to[0], to[1]);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    for (let i = 1; i <= 8; ++i) await page.mouse.move(a.x + ((b.x - a.x) * i) / 8, a.y + ((b.y - a.y) * i) / 8);
    await page.mouse.up();
  },
  async tap(page, at) {
    const p = await pointOf(page, at[0], at[1]);
    await page.mouse.click(p.x, p.y);
  },
};

function touchOn(cdp) {
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    async press(page, name) {
      const p = await pointOfObject(page, name);
      await touch("touchStart", [{ x: p.x, y: p.y }]);
      await touch("touchEnd", []);
    },
    async drag(page, from, to) {
      const a = await pointOf(page, from[0], from[1]), b = await pointOf(page, to[0], to[1]);
      await touch("touchStart", [{ x: a.x, y: a.y }]);
      for (let i = 1; i <= 8; ++i) {
        await touch("touchMove", [{ x: a.x + ((b.x - a.x) * i) / 8, y: a.y + ((b.y - a.y) * i) / 8 }]);
        await page.waitForTimeout(16);
      }
      await touch("touchEnd", []);
    },
    async tap(page, at) {
      const p = await pointOf(page, at[0], at[1]);
      await touch("touchStart", [{ x: p.x, y: p.y }]);
      await touch("touchEnd", []);
    },
  };
}

// Presses the buttons of pressedFirst, starts a one-suit game of the deal, then a drag and a
// tap-to-move; the table after each is held to the desktop program's after the same lines.
async function playAndCompare(page, input, label, pressedFirst = []) {
  for (const name of pressedFirst) await input.press(page, name);
  await input.press(page, "NewGameButton");
  await input.press(page, "OneSuitButton");
  await settle(page);
  const script = [...pressedFirst.map((name) => `click ${name}`), "click NewGameButton", "click OneSuitButton", "settle"];
  const start = await dump(page);
  check(start.chosenGame === 1 && start.deal === Deal, `${label}: no one-suit game of deal ${Deal} (${start.chosenGame}, ${start.deal})`);

  const drag = findMove(start);
  if (!check(drag, `${label}: the deal offers no move`)) return null;
  await input.drag(page, drag.from, drag.to);
  await settle(page);
  script.push(`drag ${drag.from[0]} ${drag.from[1]} ${drag.to[0]} ${drag.to[1]}`, "settle", "dump");
  const afterDrag = await dump(page);
  check(afterDrag.moves === 1, `${label}: the drag made ${afterDrag.moves} moves`);

  const tap = findMove(afterDrag);
  if (tap) {
    await input.tap(page, tap.from);
    await page.waitForTimeout(100);
    await input.tap(page, tap.to);
    await settle(page);
    script.push(`tap ${tap.from[0]} ${tap.from[1]}`, `tap ${tap.to[0]} ${tap.to[1]}`, "settle", "dump");
    check((await dump(page)).moves === 2, `${label}: the tap-to-move did not move`);
  }
  const desktop = nativeDumps(script);
  const web = [afterDrag, ...(tap ? [await dump(page)] : [])];
  web.forEach((w, i) => check(table(w) === table(desktop[i]),
    `${label}: table ${i + 1} differs from the desktop's\n  web:     ${table(w).slice(0, 300)}\n  desktop: ${table(desktop[i] || {}).slice(0, 300)}`));
  return web[web.length - 1];
}

const served = await site(siteDir);
const url = `${served.url}?deal=${Deal}`;
const cases = [];
const test = (name, body) => cases.push({ name, body });

test("mouse on a desktop page: a setting, play, undo, the status, reload and Continue, the back button", async () => {
  const browser = await launch();
  try {
    const page = await open(browser, url);
    check((await dump(page)).window === "StartWindow", "the page does not open on the start window");
    // A setting first (the second card back), kept over the reload below.
    const played = await playAndCompare(page, Mouse, "mouse", ["SettingsButton", "Back2", "MenuInSettingsButton"]);
    if (!played) return;
    // The window's title is the document's: it names the deal.
    const title = await page.title();
    check(title.includes(String(Deal)), `the title "${title}" does not name the deal`);
    // Undo takes the last move back.
    await Mouse.press(page, "UndoButton");
    await settle(page);
    const undone = await dump(page);
    check(undone.moves === played.moves + 1 && undone.redo === 1, `undo: moves ${undone.moves}, redo ${undone.redo}`);
    // The status line answers (the solver in its Web Worker).
    await page.waitForFunction(() => ["Can be won", "Cannot be won"].includes(window.spiderPatience.dump().status),
                               null, { timeout: 30000 }).catch(() => {});
    check(["Can be won", "Cannot be won"].includes((await dump(page)).status), `the status stays "${(await dump(page)).status}"`);
    // A reload offers the game, and Continue brings back the same table.
    const before = await dump(page);
    await page.reload();
    await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.dump(), null, { timeout: 30000 });
    const reloaded = await dump(page);
    check(reloaded.window === "StartWindow" && reloaded.chosenGame === 1, `after reload: ${reloaded.window}, ${reloaded.chosenGame}`);
    await Mouse.press(page, "Continue");
    await settle(page);
    const ids = (s) => JSON.stringify(s.columns.map((c) => c.map((k) => [k.id, k.up])));
    const continued = await dump(page);
    check(ids(continued) === ids(before) && continued.moves === before.moves, "Continue does not bring back the same table");
    check(continued.back === "Back2", `the card back chosen is not kept over the reload (${continued.back})`);
    // The back button is the game's back key: to the start window, and from there off the page.
    await page.goBack();
    await page.waitForTimeout(300);
    check((await dump(page)).window === "StartWindow", `back from the table: ${(await dump(page)).window}`);
    await page.goBack();
    await page.waitForTimeout(500);
    check(!page.url().startsWith(served.url), `back from the start window stays on ${page.url()}`);
  } finally {
    await browser.close();
  }
});

test("a second tab is refused; offline after the first load", async () => {
  const browser = await launch();
  try {
    const page = await open(browser, url);
    const second = await browser.context.newPage();
    await second.goto(url);
    await second.waitForTimeout(1500);
    check(await second.isVisible("#refused"), "the second tab is not refused");
    check(await second.evaluate(() => window.spiderPatience.dump() === null), "the second tab started a game");
    await second.close();
    // The service worker keeps the site: a reload without network still plays.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 15000 });
    await browser.context.setOffline(true);
    await page.reload();
    const ok = await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.dump(), null, { timeout: 30000 })
      .then(() => true, () => false);
    check(ok, "the page does not start offline");
    if (ok) {
      await Mouse.press(page, "NewGameButton");
      await Mouse.press(page, "TwoSuitsButton");
      await settle(page);
      check((await dump(page)).chosenGame === 2, "no game offline");
    }
    await browser.context.setOffline(false);
  } finally {
    await browser.close();
  }
});

test("a browser that gives no storage: a clear notice, and the game plays", async () => {
  const browser = await launch();
  try {
    await browser.context.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
    const page = await open(browser, url);
    check(await page.isVisible("#storage-notice"), "no notice that nothing is kept");
    await Mouse.press(page, "NewGameButton");
    await Mouse.press(page, "FourSuitsButton");
    await settle(page);
    check((await dump(page)).chosenGame === 4, "no game without storage");
  } finally {
    await browser.close();
  }
});

test("touch on a phone-sized page at device pixel ratio 3", async () => {
  const browser = await launch();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send("Emulation.setDeviceMetricsOverride", { width: 844, height: 390, deviceScaleFactor: 3, mobile: true });
    await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    const opened = await open(browser, url);
    check(await opened.evaluate(() => devicePixelRatio === 3 && document.getElementById("table").width === 844 * 3),
          "the canvas is not drawn at the device's pixels");
    const touch = touchOn(cdp);
    const played = await playAndCompare(opened, touch, "touch");
    // A double tap is the double click: it sends a run to its best place.
    const move = played && findMove(played);
    if (check(move, "touch: the deal has no move left for the double tap")) {
      const p = await pointOf(opened, move.from[0], move.from[1]);
      for (let i = 0; i < 2; ++i) {
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: p.x, y: p.y }] });
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        await opened.waitForTimeout(80);
      }
      await settle(opened);
      check((await dump(opened)).moves === played.moves + 1, "a double tap did not send the run to its place");
    }
    // A drag the system cancels puts the run back: nothing moves.
    const before = await dump(opened);
    const cancelled = findMove(before);
    if (check(cancelled, "touch: no move left to cancel")) {
      const a = await pointOf(opened, cancelled.from[0], cancelled.from[1]);
      const b = await pointOf(opened, cancelled.to[0], cancelled.to[1]);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: a.x, y: a.y }] });
      for (let i = 1; i <= 8; ++i) {
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: a.x + ((b.x - a.x) * i) / 8, y: a.y + ((b.y - a.y) * i) / 8 }] });
        await opened.waitForTimeout(16);
      }
      await cdp.send("Input.dispatchTouchEvent", { type: "touchCancel", touchPoints: [] });
      await settle(opened);
      const after = await dump(opened);
      const ids = (st) => JSON.stringify(st.columns.map((c) => c.map((k) => [k.id, k.up, k.pos])));
      check(after.moves === before.moves && ids(after) === ids(before),
            `a cancelled drag moved: moves ${before.moves} then ${after.moves}`);
    }
    // Nothing of the page scrolls or zooms under the fingers.
    check(await opened.evaluate(() => window.scrollX === 0 && window.scrollY === 0 && visualViewport.scale === 1),
          "the page scrolled or zoomed");
  } finally {
    await browser.close();
  }
});

test("IndexedDB writes that fail: tried again, the player told from the second failure on, all saved once one lands", async () => {
  const browser = await launch();
  try {
    // While window.failWrites > 0 each write's transaction is aborted once its requests are
    // placed, as a full disk under the profile aborts it.
    await browser.context.addInitScript(() => {
      window.failWrites = 0;
      const open = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
        const transaction = open.call(this, names, mode, ...rest);
        if (mode === "readwrite" && window.failWrites > 0) {
          window.failWrites -= 1;
          queueMicrotask(() => transaction.abort());
        }
        return transaction;
      };
    });
    const page = await open(browser, url);
    await Mouse.press(page, "NewGameButton");
    await Mouse.press(page, "OneSuitButton");
    await settle(page);
    const saved = () => page.waitForFunction(() => !window.spiderPatience.saving(), null, { timeout: 15000 }).then(() => true, () => false);
    const noticeShown = () => page.isVisible("#storage-notice");
    // One failure: tried again and saved, nothing said.
    await page.evaluate(() => { window.failWrites = 1; });
    const first = findMove(await dump(page));
    await Mouse.drag(page, first.from, first.to);
    await settle(page);
    check(await saved(), "a failed write is not tried again");
    check(await page.evaluate(() => window.failWrites === 0), "the save did not reach IndexedDB");
    check(!(await noticeShown()), "one failed write already shows the notice");
    // Every write fails: the player is told.
    await page.evaluate(() => { window.failWrites = 1e9; });
    const second = findMove(await dump(page));
    if (!check(second, "no second move")) return;
    await Mouse.drag(page, second.from, second.to);
    await settle(page);
    const told = await page.waitForSelector("#storage-notice", { state: "visible", timeout: 10000 }).then(() => true, () => false);
    check(told, "no notice after the second failed write");
    // Writes land again: the notice goes, and a reload brings back every move.
    await page.evaluate(() => { window.failWrites = 0; });
    check(await saved(), "the writes are not tried again once they can land");
    check(!(await noticeShown()), "the notice stays once the game is saved again");
    const before = await dump(page);
    await page.reload();
    await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.dump(), null, { timeout: 30000 });
    await Mouse.press(page, "Continue");
    await settle(page);
    const after = await dump(page);
    check(after.moves === before.moves && before.moves === 2, `after the failed writes: ${after.moves} moves back of ${before.moves}`);
  } finally {
    await browser.close();
  }
});

// A server without cache validators, as many static hosts are, that lets every file be kept for
// ten minutes (or what `cacheControl` says); it serves from whichever folder `root.dir` names
// at the time, and counts the requests for each path in `root.served`.
function keepingServer(root, cacheControl = "max-age=600") {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
                  ".webmanifest": "application/manifest+json", ".png": "image/png", ".woff2": "font/woff2" };
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, "http://localhost").pathname;
    if (root.served) root.served[path] = (root.served[path] || 0) + 1;
    const file = join(root.dir, path.endsWith("/") ? path + "index.html" : path);
    if (!file.startsWith(root.dir + "/") || path.includes("..")) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": cacheControl });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

test("a new version runs after a reload behind a server that lets files be kept for ten minutes", async () => {
  const versions = mkdtempSync(join(tmpdir(), "spider-versions-"));
  const browser = await launch();
  try {
    // Version B: the same site with a script that says so (the game module's: the page's own
    // scripts are inside index.html) and a service worker of its own.
    const a = join(versions, "a"), b = join(versions, "b");
    cpSync(siteDir, a, { recursive: true });
    cpSync(siteDir, b, { recursive: true });
    appendFileSync(join(b, "spider-patience.js"), '\nwindow.spiderSiteVersion = "B";\n');
    // Its worker lists the changed script's bytes, as the build writes them.
    const worker = readFileSync(join(b, "sw.js"), "utf8");
    const versionB = worker.match(/const VERSION = "([^"]*)"/)[1] + "b";
    const scriptB = createHash("sha256").update(readFileSync(join(b, "spider-patience.js"))).digest("hex");
    writeFileSync(join(b, "sw.js"), worker.replace(/const VERSION = "[^"]*"/, `const VERSION = "${versionB}"`)
      .replace(/("spider-patience\.js": )"[0-9a-f]+"/, `$1"${scriptB}"`));
    const root = { dir: a };
    const server = await keepingServer(root);
    try {
      const page = await open(browser, `http://127.0.0.1:${server.address().port}/?deal=${Deal}`);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 15000 });
      root.dir = b;
      // The reload finds the new worker, which fills its cache and takes over.
      await page.reload();
      const installed = await until(page, (v) => caches.keys().then((k) => k.length === 1 && k[0] === "spider-patience-" + v),
                                    versionB, 20000);
      check(installed, "the new version's service worker did not take over");
      for (let i = 1; i <= 2; ++i) {
        await page.reload();
        await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.dump(), null, { timeout: 30000 });
        check(await page.evaluate(() => window.spiderSiteVersion === "B"), `reload ${i} after the update still runs the old scripts`);
      }
    } finally {
      await new Promise((done) => server.close(done));
    }
  } finally {
    await browser.close();
    rmSync(versions, { recursive: true, force: true });
  }
});

test("a first visit fetches each file once, the service worker's copy of the site included", async () => {
  const browser = await launch();
  const root = { dir: siteDir, served: {} };
  const server = await keepingServer(root, "no-cache");
  try {
    const page = await open(browser, `http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 });
    const kept = await page.evaluate(async () => (await caches.open((await caches.keys())[0])).keys());
    const twice = Object.keys(root.served).filter((path) => root.served[path] > 1);
    check(twice.length === 0, `fetched more than once: ${twice.join(", ")}`);
    check(root.served["/spider-sqlite.wasm"] === 1 && root.served["/fonts/DejaVuSans.woff2"] === 1,
          `not all of the site was fetched: ${Object.keys(root.served).join(", ")}`);
    check(kept.length === Object.keys(root.served).length - 1, `the worker keeps ${kept.length} files`);
  } finally {
    await new Promise((done) => server.close(done));
    await browser.close();
  }
});

test("Export downloads the history as a file, and the window says so", async () => {
  const browser = await launch();
  try {
    const page = await open(browser, url);
    // A game begun and left, then another begun: the first is in the history.
    await Mouse.press(page, "NewGameButton");
    await Mouse.press(page, "OneSuitButton");
    await settle(page);
    await page.keyboard.press("Escape");
    await settle(page);
    await Mouse.press(page, "NewGameButton");
    await Mouse.press(page, "YesButton");
    await Mouse.press(page, "OneSuitButton");
    await settle(page);
    await page.keyboard.press("Escape");
    await settle(page);
    await Mouse.press(page, "HistoryButton");
    await settle(page);
    const downloaded = page.waitForEvent("download", { timeout: 10000 });
    await Mouse.press(page, "ExportButton");
    const download = await downloaded.catch(() => null);
    if (!check(download, "Export gives no download")) return;
    check(download.suggestedFilename() === "history.csv", `the download is named ${download.suggestedFilename()}`);
    const csv = readFileSync(await download.path(), "utf8").trim().split("\n");
    check(csv.length === 2, `the exported file has ${csv.length} lines, not a header and one game`);
    await page.waitForFunction(() => window.spiderPatience.textOf("HistoryStatus").startsWith("Exported"), null, { timeout: 5000 })
      .catch(() => {});
    const said = await page.evaluate(() => window.spiderPatience.textOf("HistoryStatus"));
    check(said === "Exported 1 game to history.csv in your downloads", `the history window says "${said}"`);
  } finally {
    await browser.close();
  }
});

test("upright on a phone: the game waits behind the notice to turn it, its clock stopped", async () => {
  const browser = await launch();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.setViewportSize({ width: 844, height: 390 });
    await open(browser, url);
    await Mouse.press(page, "NewGameButton");
    await Mouse.press(page, "OneSuitButton");
    await settle(page);
    // The clock runs: it has passed its first second.
    await page.waitForFunction(() => window.spiderPatience.dump().clock !== "00:00:00", null, { timeout: 5000 });
    await page.setViewportSize({ width: 390, height: 844 });
    check(await page.isVisible("#turn"), "upright, no notice to turn the phone");
    const upright = (await dump(page)).clock;
    await page.waitForTimeout(1500);  // time that must not count: past a second of the clock
    await page.setViewportSize({ width: 844, height: 390 });
    const turned = await dump(page);
    check(turned.clock === upright, `the clock ran behind the notice: ${upright} then ${turned.clock}`);
    const runs = await page.waitForFunction((c) => window.spiderPatience.dump().clock !== c, turned.clock, { timeout: 5000 })
      .then(() => true, () => false);
    check(runs, "the clock does not run again once the phone is turned");
  } finally {
    await browser.close();
  }
});

for (const c of cases.filter((c) => !process.env.SPIDER_ONLY || c.name.includes(process.env.SPIDER_ONLY))) {
  const t0 = Date.now();
  try {
    await c.body();
  } catch (error) {
    check(false, `${c.name}: ${error.stack || error}`);
  }
  console.log(`${c.name}: ${((Date.now() - t0) / 1000).toFixed(1)} s`);
}
await served.close();
if (failed()) {
  console.error(`${failed()} failure(s)`);
  process.exit(1);
}
console.log("page in chromium: ok");
