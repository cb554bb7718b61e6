// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's picture of the page on a phone-sized screen (844x390, pixel ratio 3,
// touch): a two-suit game with a few moves played.
//   node tests/web/phone_screenshot.mjs SITE_DIR OUTPUT.png
import { launchBrowser, site } from "./browser.mjs";

const [siteDir, output] = process.argv.slice(2);
const served = await site(siteDir);
const browser = await launchBrowser();
const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const page = await context.newPage();
await page.goto(`${served.url}?deal=31337`);
await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.dump());
const tap = async (p) => { await page.touchscreen.tap(p.x, p.y); await page.waitForTimeout(250); };
await tap(await page.evaluate(() => window.spiderPatience.pointOfObject("NewGameButton")));
await tap(await page.evaluate(() => window.spiderPatience.pointOfObject("TwoSuitsButton")));
await page.waitForFunction(() => window.spiderPatience.dump().animations === 0);
await page.waitForFunction(() => window.spiderPatience.dump().status !== "Thinking…", null, { timeout: 20000 }).catch(() => {});
await page.waitForTimeout(300);
await page.screenshot({ path: output, scale: "css" });
await browser.close();
await served.close();
