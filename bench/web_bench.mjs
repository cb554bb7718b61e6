// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's benchmarks (scripts/bench's web section): what the first load fetches
// before its first frame, a first visit with the service worker behind a server without cache
// validators, page load to the first frame (CPU 1x, 4x and 6x slower; on a 1.6 Mbit/s network
// with 150 ms of latency), a frame while a card is dragged, the idle table, and the solver in
// its Web Worker against the desktop's. Headless chromium on this machine without a GPU, fresh
// browser contexts for the loads. Prints JSON rows.
//   node bench/web_bench.mjs SITE_DIR SOLVE_DEALS_PROGRAM [RESULTS_MD]
// With RESULTS_MD the table of figures against their targets replaces the web section there.
// SPIDER_WEB_BEFORE=SITE_DIR measures an earlier build's site in the same run, its loads taking
// turns with this one's, for a column of the figures before.
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import { gzipSync } from "node:zlib";
import { launchBrowser, site } from "../tests/web/browser.mjs";

const [siteDir, solveDeals, resultsFile] = process.argv.slice(2);

// The site as a static host serves it, for the rows that depend on the server: gzip where the
// browser takes it, cache validators (an ETag) or none; every request it answered, by path.
async function host(root, { gzip = false, validators = true } = {}) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png",
                  ".woff2": "font/woff2", ".webmanifest": "application/manifest+json" };
  const served = [];
  const server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, "http://localhost").pathname).slice(1) || "index.html";
    if (path.includes("..")) path = "";
    served.push(path);
    let body;
    try {
      body = readFileSync(join(root, path));
    } catch (e) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { "Content-Type": types[extname(path)] || "application/octet-stream", "Cache-Control": "no-cache" };
    if (validators) headers.ETag = '"' + createHash("sha1").update(body).digest("hex").slice(0, 16) + '"';
    if (validators && request.headers["if-none-match"] === headers.ETag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    if (gzip && /gzip/.test(request.headers["accept-encoding"] || "")) {
      body = gzipSync(body, { level: 9 });
      headers["Content-Encoding"] = "gzip";
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { url: `http://127.0.0.1:${server.address().port}/`, served, close: () => new Promise((done) => server.close(done)) };
}
const runs = Number(process.env.SPIDER_WEB_RUNS || 11);
const beforeDir = process.env.SPIDER_WEB_BEFORE || "";
const browser = await launchBrowser();
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const pct = (v, p) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.ceil(p * s.length) - 1)] : NaN; };
const result = {};

const Desktop = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
const Phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// One load in a fresh context; when its first frame was drawn (ms from the navigation's start).
// `after` waits that long more, for what is fetched after the first frame.
async function load(url, device, throttle = 1, after = 0, network = null) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttle > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  if (network) {
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, ...network });
  }
  await page.goto(url);
  await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.timing().firstFrame > 0, null, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => window.spiderPatience.timing().firstFrame);
  if (after) await page.waitForTimeout(after);
  return { context, page, cdp, firstFrame };
}

// The figures of one site: what its first load fetches, a first visit with the service worker,
// and the first frames (`loads` holds a function per kind of load, so that two sites' loads
// can take turns).
const fonts = ["fonts/DejaVuSans.woff2", "fonts/DejaVuSans-Bold.woff2", "fonts/DejaVuSansCondensed.woff2", "fonts/DejaVuSansCondensed-Bold.woff2"];
const rel = (u) => decodeURIComponent(new URL(u).pathname.slice(1)) || "index.html";
// A 1.6 Mbit/s network with 150 ms between the two ends: the site served gzip, as static hosts do.
const Slow = { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const Kinds = [["desktop", Desktop, 1], ["desktop-4x", Desktop, 4], ["desktop-6x", Desktop, 6],
               ["phone", Phone, 1], ["phone-4x", Phone, 4], ["phone-6x", Phone, 6]];

async function measure(dir) {
  const r = { times: Object.fromEntries([...Kinds.map(([name]) => [name, []]), ["network", []]]) };
  const gzipSize = (path) => gzipSync(readFileSync(join(dir, path)), { level: 9 }).length;
  const plain = await host(dir), zipped = await host(dir, { gzip: true });

  // What the first load fetches before its first frame (requests and bytes, gzip as a static
  // host sends them) and after it. Fonts are fetched only where the device lacks DejaVu.
  {
    const l = await load(plain.url, Desktop, 1, 3000);
    // The page's own account of its requests: when each began, on the clock of its first frame.
    const started = await l.page.evaluate(() => performance.getEntriesByType("resource").map((e) => ({ url: e.name, at: e.startTime })));
    const before = [{ path: "index.html", gzip: gzipSize("index.html") }], after = [];
    for (const f of started) {
      const path = rel(f.url);
      try {
        (f.at < l.firstFrame ? before : after).push({ path, gzip: gzipSize(path) });
      } catch (e) {
        // not a file of the site
      }
    }
    const fontFiles = fonts.filter((f) => !before.some((b) => b.path === f)).map((f) => ({ path: f, gzip: gzipSize(f) }));
    const sum = (list) => list.reduce((a, f) => a + f.gzip, 0);
    r.download = { before, after, fonts: fontFiles, total: sum(before), withFonts: sum(before) + sum(fontFiles), later: sum(after) };
    await l.context.close();
  }

  // A fresh browser behind a server that sends no cache validators (no ETag, as many hosts do
  // for new files): every request the server answers, the page's and its service worker's,
  // until the worker has the site; and the files fetched more than once.
  {
    const bare = await host(dir, { validators: false });
    const context = await browser.newContext(Desktop);
    const page = await context.newPage();
    await page.goto(bare.url);
    await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.timing().firstFrame > 0, null, { timeout: 60000 });
    await page.waitForFunction(() => !!navigator.serviceWorker && !!navigator.serviceWorker.controller, null, { timeout: 30000 }).catch(() => {});
    await page.waitForTimeout(1500);
    const counts = {};
    for (const f of bare.served) counts[f] = (counts[f] || 0) + 1;
    let bytes = 0;
    for (const f of bare.served) try { bytes += gzipSize(f); } catch (e) { /* not a file of the site */ }
    r.firstVisit = { requests: bare.served.length, bytes, twice: Object.keys(counts).filter((k) => counts[k] > 1).sort() };
    await context.close();
    await bare.close();
  }

  r.loads = [...Kinds.map(([name, device, throttle]) => async () => {
    const l = await load(plain.url, device, throttle);
    r.times[name].push(l.firstFrame);
    await l.context.close();
  }), async () => {
    if (r.times.network.length >= Math.ceil(runs / 2)) return;  // the slow loads take long: half as many
    const l = await load(zipped.url, Desktop, 1, 0, Slow);
    r.times.network.push(l.firstFrame);
    await l.context.close();
  }];
  r.close = async () => { await plain.close(); await zipped.close(); };
  return r;
}

const sites = [await measure(siteDir), ...(beforeDir ? [await measure(beforeDir)] : [])];
for (let i = 0; i < runs; ++i)
  for (let k = 0; k < sites[0].loads.length; ++k)
    for (const s of sites) await s.loads[k]();
for (const s of sites) {
  s.firstFrames = Object.fromEntries(Object.entries(s.times).map(([name, t]) =>
    [name, { median: median(t), min: Math.min(...t), max: Math.max(...t), runs: t.length }]));
  await s.close();
}
Object.assign(result, { download: sites[0].download, firstVisit: sites[0].firstVisit, firstFrames: sites[0].firstFrames });
if (beforeDir) result.before = { download: sites[1].download, firstVisit: sites[1].firstVisit, firstFrames: sites[1].firstFrames };

// --- a frame while a card is dragged, and the idle table ---------------------------------
async function table(url, device, throttle) {
  const l = await load(url, device, throttle);
  const press = async (name) => {
    const p = await l.page.evaluate((n) => window.spiderPatience.pointOfObject(n), name);
    await l.page.mouse.click(p.x, p.y);
  };
  await press("NewGameButton");
  await l.page.waitForTimeout(200);
  await press("OneSuitButton");
  await l.page.waitForFunction(() => window.spiderPatience.dump().animations === 0, null, { timeout: 30000 });
  await l.page.waitForTimeout(500);
  return l;
}
async function drag(l, seconds) {
  const state = await l.page.evaluate(() => window.spiderPatience.dump());
  const top = state.columns[9][state.columns[9].length - 1];
  const a = await l.page.evaluate(([x, y]) => window.spiderPatience.pointOf(x, y), top.pos);
  const before = (await l.page.evaluate(() => window.spiderPatience.timing())).frameMs.length;
  await l.page.mouse.move(a.x, a.y);
  await l.page.mouse.down();
  const steps = Math.round(seconds * 60);
  for (let i = 0; i < steps; ++i) {
    const t = i / steps;
    await l.page.mouse.move(a.x - 500 * Math.sin(t * Math.PI), a.y + 200 * Math.sin(t * 2 * Math.PI));
    await l.page.waitForTimeout(16);
  }
  const frames = (await l.page.evaluate(() => window.spiderPatience.timing())).frameMs.slice(before);
  await l.page.mouse.up();
  return frames;
}
// Idle on the table: the clock's second is all that changes.
async function idle(l) {
  await l.page.waitForTimeout(1500);
  const t0 = await l.page.evaluate(() => window.spiderPatience.timing());
  const m0 = await l.cdp.send("Performance.enable").then(() => l.cdp.send("Performance.getMetrics"));
  const w0 = Date.now();
  await l.page.waitForTimeout(10000);
  const m1 = await l.cdp.send("Performance.getMetrics");
  const t1 = await l.page.evaluate(() => window.spiderPatience.timing());
  const metric = (m, n) => m.metrics.find((x) => x.name === n).value;
  const busy = metric(m1, "TaskDuration") - metric(m0, "TaskDuration");
  return { seconds: (Date.now() - w0) / 1000, frames: t1.frames - t0.frames, drawn: t1.drawn - t0.drawn,
           cpuPercent: (100 * busy) / ((Date.now() - w0) / 1000) };
}
const served = await site(siteDir);
{
  const l = await table(served.url, Desktop, 1);
  const frames = await drag(l, 3);
  result["drag-desktop"] = { median: median(frames), p95: pct(frames, 0.95), frames: frames.length };
  result.idle = await idle(l);
  await l.context.close();
}
if (beforeDir) {
  const earlier = await site(beforeDir);
  const l = await table(earlier.url, Desktop, 1);
  result.before.idle = await idle(l);
  await l.context.close();
  await earlier.close();
}
{
  const l = await table(served.url, Desktop, 4);
  const frames = await drag(l, 3);
  result["drag-desktop-4x"] = { median: median(frames), p95: pct(frames, 0.95), frames: frames.length };
  await l.context.close();
}

// --- the solver in its Web Worker against the desktop's, the same deals --------------------
{
  const deals = [1, 2, 3], suits = 4, seconds = 2;
  const context = await browser.newContext(Desktop);
  const page = await context.newPage();
  await page.goto(served.url + "solver_worker.js");  // any page of the site, for the worker's origin
  const web = await page.evaluate(async ([deals, suits, seconds]) => {
    const w = new Worker("solver_worker.js");
    let nodes = 0, time = 0;
    for (const d of deals) {
      const a = await new Promise((done) => { w.onmessage = (e) => { if (!e.data.ready) done(e.data); }; w.postMessage({ bench: [d, suits, seconds] }); });
      nodes += a.nodes;
      time += a.seconds;
    }
    w.terminate();
    return { nodes, seconds: time };
  }, [deals, suits, seconds]);
  await context.close();
  const report = join(mkdtempSync(join(tmpdir(), "spider-solve-")), "report.csv");
  const r = spawnSync(solveDeals, ["--suits", String(suits), "--from", String(deals[0]), "--count", String(deals.length),
                                   "--seconds", String(seconds), "--threads", "1", "--report", report], { encoding: "utf8" });
  let native = { nodes: 0, seconds: 0 };
  if (r.status === 0) {
    for (const line of readFileSync(report, "utf8").trim().split("\n").slice(1)) {
      const f = line.split(",");
      native.nodes += Number(f[3]);
      native.seconds += Number(f[2]);
    }
  }
  rmSync(join(report, ".."), { recursive: true, force: true });
  const webRate = web.nodes / web.seconds, nativeRate = native.nodes / native.seconds;
  result.solver = { web: webRate, native: nativeRate, ratio: webRate / nativeRate, deals: deals.length, suits, seconds };
}

await browser.close();
await served.close();
console.log(JSON.stringify(result));

// --- the table -------------------------------------------------------------------------
const kb = (b) => `${(b / 1024).toFixed(0)} KB`;
const ms = (v) => `${v.toFixed(v < 10 ? 2 : 0)} ms`;
const row = (name, measured, before, target, holds) =>
  `| ${name} | ${measured} | ${beforeDir ? before + " | " : ""}${target} | ${holds ? "yes" : "NO"} |`;
const d = result.download, b = result.before || null, bd = b && b.download;
const files = (list) => list.map((f) => `${f.path} ${kb(f.gzip)}`).join(", ");
const firstLoad = (x) => `${x.before.length} requests, ${kb(x.total)}`;
const ffText = (f) => `median ${ms(f.median)} (${ms(f.min)} to ${ms(f.max)}, ${f.runs} loads)`;
const ffRow = (name, key, target) => {
  const f = result.firstFrames[key];
  return row(name, ffText(f), b ? `median ${ms(b.firstFrames[key].median)}` : "", target ? `${target} ms` : "-",
             !target || f.median <= target);
};
const lines = [
  "<!-- web section: bench/web_bench.mjs writes it; scripts/bench keeps it -->",
  "## The page (headless chromium on this machine, no GPU; loads in fresh contexts, medians of " + runs +
    (beforeDir ? "; the column before: the earlier build, measured in the same run, its loads taking turns" : "") + ")",
  "",
  beforeDir ? "| Row | Measured | Before | Target | Holds |" : "| Row | Measured | Target | Holds |",
  beforeDir ? "|---|---|---|---|---|" : "|---|---|---|---|",
  row("The first load up to its first frame: requests and bytes (gzip, as static hosts send them)",
      `${firstLoad(d)}: ${files(d.before)}`, b ? firstLoad(bd) : "", "at most 6 requests and 300 KB",
      d.before.length <= 6 && d.total <= 300 * 1024),
  row("The same with the fonts (only a device without DejaVu fetches them)", kb(d.withFonts), b ? kb(bd.withFonts) : "", "-", true),
  row("Fetched by the page after its first frame (the solver's worker fetches its own module)", `${kb(d.later)}: ${files(d.after)}`, b ? kb(bd.later) : "", "-", true),
  row("A first visit with the service worker, a server without cache validators: requests, bytes, files fetched twice",
      `${result.firstVisit.requests} requests, ${kb(result.firstVisit.bytes)}; twice: ${result.firstVisit.twice.join(", ") || "none"}`,
      b ? `${b.firstVisit.requests} requests, ${kb(b.firstVisit.bytes)}; ${b.firstVisit.twice.length} files twice` : "",
      "no file twice", result.firstVisit.twice.length === 0),
  ffRow("Page load to the first frame, 1280x720", "desktop", 200),
  ffRow("The same, CPU slowed 4x", "desktop-4x", 500),
  ffRow("The same, CPU slowed 6x", "desktop-6x", 0),
  ffRow("Page load to the first frame, 2532x1170 phone page (844x390 at 3x)", "phone", 200),
  ffRow("The same, CPU slowed 4x", "phone-4x", 500),
  ffRow("The same, CPU slowed 6x", "phone-6x", 0),
  ffRow("Page load to the first frame, 1280x720, on a 1.6 Mbit/s network with 150 ms latency (gzip)", "network", 1800),
  row("A frame while a card is dragged, 1280x720 (the game's frame and its drawing)", `median ${ms(result["drag-desktop"].median)}, 95th percentile ${ms(result["drag-desktop"].p95)} (${result["drag-desktop"].frames} frames)`,
      "", "median 1.5 ms, 95th percentile 3 ms", result["drag-desktop"].median <= 1.5 && result["drag-desktop"].p95 <= 3),
  row("The same, CPU slowed 4x", `median ${ms(result["drag-desktop-4x"].median)}, 95th percentile ${ms(result["drag-desktop-4x"].p95)}`, "", "median 6 ms", result["drag-desktop-4x"].median <= 6),
  row(`Solver in the Web Worker against the desktop's, finder on ${result.solver.suits}-suit deals 1-${result.solver.deals}, ${result.solver.seconds} s each, positions per second`,
      `${(result.solver.web / 1000).toFixed(0)}k / ${(result.solver.native / 1000).toFixed(0)}k: ${result.solver.ratio.toFixed(2)}`, "", "at least 0.5", result.solver.ratio >= 0.5),
  row("Idle on the table, 10 s: frames run / drawn", `${result.idle.frames} / ${result.idle.drawn} (the clock's seconds; the other frames collect the solver's answers for winnable deals ahead)`,
      b ? `${b.idle.frames} / ${b.idle.drawn}` : "", "none drawn but the clock's", result.idle.drawn <= Math.ceil(result.idle.seconds) + 1),
  row("Idle on the table, 10 s: the page's main thread busy (DevTools TaskDuration)", `${result.idle.cpuPercent.toFixed(3)} %`,
      b ? `${b.idle.cpuPercent.toFixed(3)} %` : "", "at most 0.1 %", result.idle.cpuPercent <= 0.1),
  "",
  "What the figures owe to the build and the page: the game's module optimised across the program at link time (`-Oz -flto`,",
  "270 KB to 257 KB gzipped) and the scripts minified with terser (the module's loader 28 KB to 21 KB, index.html 8 KB to 7 KB);",
  "IndexedDB opened and the fonts waited for while the module downloads and compiles (the module's preInit), not after it;",
  "the canvas stand-in's pixels read back and written as signed words (a third of the time on a phone-sized table), its",
  "pictures on canvas elements (made in half the time of an OffscreenCanvas) and each font's line metrics measured once.",
  "The service worker is registered once the page has loaded its later modules, and fills its cache from the browser's",
  "copies of what the page fetched, each checked against the hash of this version's file (another version's copy is",
  "fetched from the server). Not reached: the phone page at 4x spends most of its first frame on three pictures of",
  "2 to 2.5 million pixels each (the table, the start window and its shadow: made, the table's read back for its grain",
  "and written again, then drawn); the slow network waits about 80 ms after the module's last byte for main and the first",
  "frame; the idle table's second costs the game's frame, the clock's new text picture and the browser's own frame,",
  "about 1 ms of it the browser's whatever the page's size.",
  "<!-- web section end -->",
];
const section = lines.join("\n") + "\n";
console.log(section);
if (resultsFile) {
  let old = existsSync(resultsFile) ? readFileSync(resultsFile, "utf8") : "";
  const at = old.indexOf("<!-- web section"), end = old.indexOf("<!-- web section end -->");
  if (at >= 0 && end > at) old = old.slice(0, at) + section + old.slice(end + "<!-- web section end -->\n".length);
  else {
    const solverAt = old.indexOf("<!-- solver section");
    old = solverAt >= 0 ? old.slice(0, solverAt) + section + "\n" + old.slice(solverAt) : old + "\n" + section;
  }
  writeFileSync(resultsFile, old);
}
