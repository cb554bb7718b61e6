// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's benchmarks (scripts/bench's web section): what the first load fetches,
// page load to the first frame drawn, a frame while a card is dragged, the solver in its Web
// Worker against the desktop's, and the idle page. Headless chromium on this machine, fresh
// browser contexts (no cache, no service worker) for the loads. Prints JSON rows.
//   node bench/web_bench.mjs SITE_DIR SOLVE_DEALS_PROGRAM [RESULTS_MD]
// With RESULTS_MD the table of figures against their targets replaces the web section there.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launchBrowser, site } from "../tests/web/browser.mjs";

const [siteDir, solveDeals, resultsFile] = process.argv.slice(2);
const runs = Number(process.env.SPIDER_WEB_RUNS || 11);
const served = await site(siteDir);
const browser = await launchBrowser();
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const pct = (v, p) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.ceil(p * s.length) - 1)] : NaN; };
const result = {};

const Desktop = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
const Phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// One load in a fresh context: the files fetched before and after the first frame, and when
// the first frame was drawn (ms from the navigation's start).
async function load(device, throttle = 1, after = 0) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttle > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  const fetched = [];
  // Every request of the context, the service worker's too; "not modified" answers carry no file.
  context.on("requestfinished", async (r) => {
    const at = Date.now();
    const response = await r.response().catch(() => null);
    if (response && response.status() === 200) fetched.push({ url: r.url(), at });
  });
  await page.goto(served.url);
  await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.timing().firstFrame > 0, null, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => window.spiderPatience.timing().firstFrame);
  const firstAt = Date.now();
  if (after) await page.waitForTimeout(after);  // what is fetched after the first frame
  return { context, page, cdp, firstFrame, fetched, firstAt };
}

// --- download --------------------------------------------------------------------------
{
  const l = await load(Desktop, 1, 3000);
  // Fonts are fetched only where the device lacks DejaVu; they count as fetched by the first load.
  const fonts = ["fonts/DejaVuSans.woff2", "fonts/DejaVuSans-Bold.woff2", "fonts/DejaVuSansCondensed.woff2", "fonts/DejaVuSansCondensed-Bold.woff2"];
  const size = (path) => gzipSync(readFileSync(join(siteDir, path)), { level: 9 }).length;
  const rel = (u) => decodeURIComponent(new URL(u).pathname.slice(1)) || "index.html";
  const seen = new Set();
  const before = [], after = [];
  for (const f of l.fetched) {
    const path = rel(f.url);
    if (seen.has(path)) continue;
    seen.add(path);
    try {
      (f.at <= l.firstAt ? before : after).push({ path, gzip: size(path) });
    } catch (e) {
      // not a file of the site
    }
  }
  for (const f of fonts) if (!seen.has(f)) before.push({ path: f + " (only without the system's DejaVu)", gzip: size(f) });
  result.download = { before, after, total: before.reduce((a, f) => a + f.gzip, 0), later: after.reduce((a, f) => a + f.gzip, 0) };
  await l.context.close();
}

// --- load to first frame ------------------------------------------------------------------
// The three kinds of load take turns, so that a busy spell of the machine falls on all alike.
{
  const kinds = [["desktop", Desktop, 1], ["phone", Phone, 1], ["desktop-4x", Desktop, 4]];
  const times = Object.fromEntries(kinds.map(([name]) => [name, []]));
  for (let i = 0; i < runs; ++i) {
    for (const [name, device, throttle] of kinds) {
      const l = await load(device, throttle);
      times[name].push(l.firstFrame);
      await l.context.close();
    }
  }
  for (const [name] of kinds) {
    const t = times[name];
    result[`first-frame-${name}`] = { median: median(t), min: Math.min(...t), max: Math.max(...t), runs: t.length };
  }
}

// --- a frame while a card is dragged, and the idle table ---------------------------------
async function table(device, throttle) {
  const l = await load(device, throttle);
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
{
  const l = await table(Desktop, 1);
  const frames = await drag(l, 3);
  result["drag-desktop"] = { median: median(frames), p95: pct(frames, 0.95), frames: frames.length };
  // Idle on the table: the clock's second is all that changes.
  await l.page.waitForTimeout(1500);
  const t0 = await l.page.evaluate(() => window.spiderPatience.timing());
  const m0 = await l.cdp.send("Performance.enable").then(() => l.cdp.send("Performance.getMetrics"));
  const w0 = Date.now();
  await l.page.waitForTimeout(10000);
  const m1 = await l.cdp.send("Performance.getMetrics");
  const t1 = await l.page.evaluate(() => window.spiderPatience.timing());
  const metric = (m, n) => m.metrics.find((x) => x.name === n).value;
  const busy = metric(m1, "TaskDuration") - metric(m0, "TaskDuration");
  result.idle = { seconds: (Date.now() - w0) / 1000, frames: t1.frames - t0.frames, drawn: t1.drawn - t0.drawn,
                  cpuPercent: (100 * busy) / ((Date.now() - w0) / 1000) };
  await l.context.close();
}
{
  const l = await table(Desktop, 4);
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
      const a = await new Promise((done) => { w.onmessage = (e) => done(e.data); w.postMessage({ bench: [d, suits, seconds] }); });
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
const d = result.download;
// The desktop program's idle table (scripts/bench's row), for the idle target.
const desktopIdle = (() => {
  const text = resultsFile && existsSync(resultsFile) ? readFileSync(resultsFile, "utf8") : "";
  const m = text.match(/Idle processor, table with the clock running, 10 s \| ([0-9.]+) %/);
  return m ? Number(m[1]) : null;
})();
const row = (name, measured, target, holds) => `| ${name} | ${measured} | ${target} | ${holds ? "yes" : "NO"} |`;
const ff = (k) => result[`first-frame-${k}`];
const lines = [
  "<!-- web section: bench/web_bench.mjs writes it; scripts/bench keeps it -->",
  "## The page (headless chromium on this machine, software drawing; loads in fresh contexts, medians of " + runs + ")",
  "",
  "| Row | Measured | Target | Holds |",
  "|---|---|---|---|",
  row("Download, gzip, everything the first load fetches (fonts counted: a device without DejaVu fetches them)",
      `${kb(d.total)}: ` + d.before.map((f) => `${f.path.replace(/ \(.*\)/, "")} ${kb(f.gzip)}`).join(", "), "400 KB", d.total <= 400 * 1024),
  row("Fetched after the first frame", `${kb(d.later)}: ` + d.after.map((f) => `${f.path} ${kb(f.gzip)}`).join(", "), "-", true),
  row("Page load to the first frame, 1280x720", `median ${ms(ff("desktop").median)} (${ms(ff("desktop").min)} to ${ms(ff("desktop").max)})`, "300 ms", ff("desktop").median <= 300),
  row("Page load to the first frame, 2532x1170 phone page (844x390 at 3x)", `median ${ms(ff("phone").median)} (${ms(ff("phone").min)} to ${ms(ff("phone").max)})`, "400 ms", ff("phone").median <= 400),
  row("Page load to the first frame, 1280x720, CPU slowed 4x", `median ${ms(ff("desktop-4x").median)} (${ms(ff("desktop-4x").min)} to ${ms(ff("desktop-4x").max)})`, "1.2 s", ff("desktop-4x").median <= 1200),
  row("A frame while a card is dragged, 1280x720 (the game's frame and its drawing)", `median ${ms(result["drag-desktop"].median)}, 95th percentile ${ms(result["drag-desktop"].p95)} (${result["drag-desktop"].frames} frames)`,
      "median 1.5 ms, 95th percentile 3 ms", result["drag-desktop"].median <= 1.5 && result["drag-desktop"].p95 <= 3),
  row("The same, CPU slowed 4x", `median ${ms(result["drag-desktop-4x"].median)}, 95th percentile ${ms(result["drag-desktop-4x"].p95)}`, "median 6 ms", result["drag-desktop-4x"].median <= 6),
  row(`Solver in the Web Worker against the desktop's, finder on ${result.solver.suits}-suit deals 1-${result.solver.deals}, ${result.solver.seconds} s each, positions per second`,
      `${(result.solver.web / 1000).toFixed(0)}k / ${(result.solver.native / 1000).toFixed(0)}k: ${result.solver.ratio.toFixed(2)}`, "at least 0.5", result.solver.ratio >= 0.5),
  row("Idle on the table, 10 s: frames run / drawn", `${result.idle.frames} / ${result.idle.drawn} (the clock's seconds; the other frames collect the solver's answers for winnable deals ahead)`,
      "none drawn but the clock's", result.idle.drawn <= Math.ceil(result.idle.seconds) + 1),
  row("Idle on the table, 10 s: the page's main thread busy (DevTools TaskDuration)", `${result.idle.cpuPercent.toFixed(3)} %`,
      desktopIdle === null ? "below the desktop program's (not measured)" : `below the desktop program's ${desktopIdle} %`,
      desktopIdle !== null && result.idle.cpuPercent < desktopIdle),
  "<!-- web section end -->",
];
const section = lines.join("\n") + "\n";
console.log(section);
if (resultsFile) {
  let old = existsSync(resultsFile) ? readFileSync(resultsFile, "utf8") : "";
  const a = old.indexOf("<!-- web section"), b = old.indexOf("<!-- web section end -->");
  if (a >= 0 && b > a) old = old.slice(0, a) + section + old.slice(b + "<!-- web section end -->\n".length);
  else {
    const solverAt = old.indexOf("<!-- solver section");
    old = solverAt >= 0 ? old.slice(0, solverAt) + section + "\n" + old.slice(solverAt) : old + "\n" + section;
  }
  writeFileSync(resultsFile, old);
}
