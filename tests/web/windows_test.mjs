// SPDX-License-Identifier: GPL-3.0-or-later
// Each window of the page against the desktop program's window at 1280x720: the same steps
// played in both, a screenshot of each, compared pixel by pixel in the browser. Anti-aliasing
// differs between the two text and path renderers, so a pixel counts as different only beyond
// a small step of colour, and a few such pixels are allowed; what differs beyond that (a text
// that wraps otherwise, a missing picture, a shifted panel) fails. The clock and the status
// line are masked on the table: they run on the wall clock and the solver's speed.
//   DISPLAY=:n node tests/web/windows_test.mjs SITE_DIR NATIVE_PROGRAM
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, site } from "./browser.mjs";

const [siteDir, native] = process.argv.slice(2);
const Deal = 4242;
// Each step: what the desktop script does, what the page does, and areas (table units,
// x0 y0 x1 y1) not compared.
const steps = [
  { name: "start window", script: [], page: [] },
  { name: "settings", script: ["click SettingsButton", "frames 40"], page: [["press", "SettingsButton"]],
    after: ["action MenuInSettings", "frames 40"], pageAfter: [["action", "MenuInSettingsButton"]] },
  { name: "help", script: ["key f1", "frames 40"], page: [["key", "F1"]],
    after: ["key escape", "frames 40"], pageAfter: [["key", "Escape"]] },
  { name: "history", script: ["click HistoryButton", "frames 40"], page: [["press", "HistoryButton"]],
    after: ["click HistoryBackButton", "frames 40"], pageAfter: [["press", "HistoryBackButton"]] },
  { name: "variant choice", script: ["click NewGameButton", "frames 40"], page: [["press", "NewGameButton"]] },
  { name: "table", script: ["click OneSuitButton", "settle", "frames 20"], page: [["press", "OneSuitButton"]],
    mask: [[-6.4, 1.9, -3.0, 3.6]] },
  { name: "pause window", script: ["click PauseButton", "frames 40"], page: [["press", "PauseButton"]],
    mask: [[-6.4, 1.9, -3.0, 3.6]] },
];
const Threshold = 64;       // a colour step below this, in any channel, is anti-aliasing
// Of the compared pixels. The text-heavy help window differs in 1 % through glyph edges alone;
// a paragraph wrapped at another word moved 2.4 % of it, and fails.
const AllowedShare = 0.015;

const shots = mkdtempSync(join(tmpdir(), "spider-shots-"));
let failures = 0;
try {
  // The desktop program: every step in one run, a screenshot after each.
  const lines = [];
  steps.forEach((s, i) => {
    lines.push(...s.script, `screenshot ${join(shots, `native-${i}.png`)}`, ...(s.after || []));
  });
  lines.push("quit");
  const data = mkdtempSync(join(tmpdir(), "spider-native-"));
  const r = spawnSync(native, ["--window", "1280x720", "--software", "--deal", String(Deal), "--data-dir", data, "--script", "-"],
                      { input: lines.join("\n") + "\n", encoding: "utf8", timeout: 60000, env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
  rmSync(data, { recursive: true, force: true });
  if (r.status !== 0) throw new Error("the desktop program failed: " + r.stderr);

  const served = await site(siteDir);
  const browser = await launch();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(`${served.url}?deal=${Deal}`);
    await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.dump(), null, { timeout: 30000 });
    const act = async ([kind, what]) => {
      if (kind === "key") {
        await page.keyboard.press(what);
      } else {
        await page.waitForFunction((n) => window.spiderPatience.pointOfObject(n), what, { timeout: 10000 });
        const p = await page.evaluate((n) => window.spiderPatience.pointOfObject(n), what);
        await page.mouse.click(p.x, p.y);
      }
      await page.waitForTimeout(200);
      await page.waitForFunction(() => window.spiderPatience.dump().animations === 0, null, { timeout: 15000 });
      await page.waitForTimeout(500);
    };
    for (let i = 0; i < steps.length; ++i) {
      const s = steps[i];
      for (const a of s.page) await act(a);
      const web = await page.screenshot(process.env.SPIDER_KEEP_SHOTS ? { path: join(shots, `web-${i}.png`) } : {});
      const masks = await Promise.all((s.mask || []).map(async ([x0, y0, x1, y1]) => {
        const a = await page.evaluate(([x, y]) => window.spiderPatience.pointOf(x, y), [x0, y1]);
        const b = await page.evaluate(([x, y]) => window.spiderPatience.pointOf(x, y), [x1, y0]);
        return [a.x, a.y, b.x, b.y];
      }));
      const desk = readFileSync(join(shots, `native-${i}.png`));
      const compare = await browser.context.newPage();
      const result = await compare.evaluate(async ([a, b, masks, threshold]) => {
        const image = async (base64) => {
          const img = new Image();
          img.src = "data:image/png;base64," + base64;
          await img.decode();
          const c = new OffscreenCanvas(img.width, img.height);
          const g = c.getContext("2d");
          g.drawImage(img, 0, 0);
          return g.getImageData(0, 0, img.width, img.height);
        };
        const x = await image(a), y = await image(b);
        if (x.width !== y.width || x.height !== y.height) return { size: `${x.width}x${x.height} against ${y.width}x${y.height}` };
        let differing = 0, compared = 0;
        for (let py = 0; py < x.height; ++py)
          for (let px = 0; px < x.width; ++px) {
            if (masks.some(([x0, y0, x1, y1]) => px >= x0 && px < x1 && py >= y0 && py < y1)) continue;
            const i = (py * x.width + px) * 4;
            compared += 1;
            if (Math.abs(x.data[i] - y.data[i]) > threshold || Math.abs(x.data[i + 1] - y.data[i + 1]) > threshold ||
                Math.abs(x.data[i + 2] - y.data[i + 2]) > threshold) differing += 1;
          }
        return { share: differing / compared };
      }, [web.toString("base64"), desk.toString("base64"), masks, Threshold]);
      await compare.close();
      const ok = result.share !== undefined && result.share <= AllowedShare;
      console.log(`${s.name}: ${result.size ? "size " + result.size : (100 * result.share).toFixed(2) + " % of the pixels differ"}`);
      if (!ok) {
        failures += 1;
        console.error(`FAIL: ${s.name} differs from the desktop's window`);
      }
      for (const a of s.pageAfter || []) await act(a);
    }
  } finally {
    await browser.close();
    await served.close();
  }
} finally {
  if (!process.env.SPIDER_KEEP_SHOTS) rmSync(shots, { recursive: true, force: true });
  else console.log("screenshots kept in " + shots);
}
if (failures) process.exit(1);
console.log("windows as the desktop's: ok");
