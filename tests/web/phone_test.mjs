// SPDX-License-Identifier: GPL-3.0-or-later
// The page on phones as players hold them, in the system's chromium at each phone size
// (844×390, 932×430, 740×360, pixel ratio 3, touch): a screen reader's live region says the
// deal, a move made by touch and the window that opens, and the hidden list names the columns;
// the deal-number box brings up the number keyboard and deals the number typed on it. Each phone
// has a notch and a home bar (safe-area insets): the table keeps clear of them and is played
// through them. The texts speak of taps; the smallest phone asks for reduced motion. Every
// button of the start window and the table reacts within 44×44 CSS px around its centre, or
// up to its neighbour's area.
//   node tests/web/phone_test.mjs SITE_DIR
import { launch, site } from "./browser.mjs";
import { check, failed } from "./checks.mjs";

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: phone_test.mjs SITE_DIR");
  process.exit(2);
}
const Deal = 4242;
const Phones = [[844, 390], [932, 430], [740, 360]];
// A phone on its side: the notch at the left, the same margin at the right, the home bar below.
const Insets = { top: 0, right: 47, bottom: 21, left: 47 };
// The smallest phone asks for reduced motion: the cards then fly not at all.
const Reduced = [740, 360];

const dump = (page) => page.evaluate(() => window.spiderPatience.dump());
const spoken = (page) => page.evaluate(() => window.spiderPatience.spoken());
async function settle(page) {
  await page.waitForFunction(() => {
    const d = window.spiderPatience.dump();
    return d && d.animations === 0;
  }, null, { timeout: 15000 });
  await page.waitForTimeout(50);
}
// The live region's text that held `part` (the region's recent texts are kept, since the
// status may follow at once); the text now when none did within a few seconds.
async function heard(page, part) {
  const found = await page.waitForFunction((p) => window.spiderPatience.said().find((w) => w.includes(p)), part, { timeout: 5000 })
    .then((h) => h.jsonValue(), () => null);
  return found || spoken(page);
}

// Presses by touch (Chrome's touch events become the page's pointer events).
function touchOn(cdp, page) {
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const at = async (p) => {
    await touch("touchStart", [{ x: p.x, y: p.y }]);
    await touch("touchEnd", []);
  };
  return {
    async press(name) {
      const p = await page.waitForFunction((n) => window.spiderPatience.pointOfObject(n), name, { timeout: 10000 });
      await at(await p.jsonValue());
    },
    async tapTable(x, y) {
      await at(await page.evaluate(([a, b]) => window.spiderPatience.pointOf(a, b), [x, y]));
    },
  };
}

// A move the table offers: the top card of one column onto a card one higher on another.
function findMove(state) {
  const tops = state.columns.map((c) => (c.length ? c[c.length - 1] : null));
  for (const [from, t] of tops.entries()) {
    if (!t || !t.up) continue;
    for (const [to, u] of tops.entries())
      if (from !== to && u && u.up && u.value === t.value + 1) return { from, to, at: t.pos, onto: u.pos };
  }
  return null;
}

// How far the button reacts from its centre each way (CSS px, up to 21.5: a 44 px square
// within half a pixel): a side stops short only where a neighbour's area begins, another
// button's or a card's (the table's surface is no neighbour).
const Reach = 21.5;
async function reach(page, name) {
  return page.evaluate(([n, most]) => {
    const sp = window.spiderPatience;
    const c = sp.pointOfObject(n);
    if (!c) return null;
    const sides = {};
    for (const [side, dx, dy] of [["up", 0, -1], ["down", 0, 1], ["left", -1, 0], ["right", 1, 0]]) {
      let d = 0;
      while (d < most && sp.objectAt(c.x + dx * (d + 0.5), c.y + dy * (d + 0.5)) === "button:" + n) d += 0.5;
      const beyond = sp.objectAt(c.x + dx * (d + 0.5), c.y + dy * (d + 0.5));
      sides[side] = { d, beyond, neighbour: d < most && beyond.startsWith("button:") || (beyond.startsWith("object:") && beyond !== "object:Table") };
    }
    return sides;
  }, [name, Reach]);
}
async function checkTargets(page, label, names) {
  const sizes = [];
  for (const name of names) {
    const r = await reach(page, name);
    if (!check(r, `${label}: no ${name} to measure`)) continue;
    for (const [side, { d, beyond, neighbour }] of Object.entries(r))
      check(d >= Reach || neighbour, `${label}: ${name} reacts only ${d} px ${side} of its centre (then: "${beyond}")`);
    sizes.push(`${name} ${r.left.d + r.right.d}×${r.up.d + r.down.d}`);
  }
  if (process.env.SPIDER_SIZES) console.log(`${label}: ${sizes.join(", ")}`);
}

async function phone(url, width, height) {
  const label = `${width}×${height}`;
  const browser = await launch();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    page.on("pageerror", (e) => check(false, `${label}: page error: ${e.message}`));
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 3, mobile: true });
    await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: Insets });
    const reduced = width === Reduced[0] && height === Reduced[1];
    await page.emulateMedia({ reducedMotion: reduced ? "reduce" : "no-preference" });
    await page.goto(url);
    await page.waitForFunction(() => window.spiderPatience && window.spiderPatience.dump(), null, { timeout: 30000 });
    const touch = touchOn(cdp, page);

    // Everything the game draws, and so everything to press or read, lies in the safe area,
    // drawn at the device's pixels.
    const table = await page.evaluate(() => {
      const c = document.getElementById("table");
      const r = c.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height, pixels: [c.width, c.height] };
    });
    const safe = { x: Insets.left, y: Insets.top, w: width - Insets.left - Insets.right, h: height - Insets.top - Insets.bottom };
    check(table.x === safe.x && table.y === safe.y && table.w === safe.w && table.h === safe.h &&
          table.pixels[0] === safe.w * 3 && table.pixels[1] === safe.h * 3,
          `${label}: the table lies at ${JSON.stringify(table)}, not in the safe area ${JSON.stringify(safe)}`);

    await checkTargets(page, label, ["DailyDeal1", "DailyDeal2", "DailyDeal4", "Continue", "NewGameButton", "SettingsButton",
                                     "ResetStatisticsButton", "HelpButton", "QuitButton"]);

    // The live region is one a screen reader reads out when it changes.
    const region = await page.evaluate(() => {
      const e = document.getElementById("spoken");
      return `${e.getAttribute("role")} ${e.getAttribute("aria-live")}`;
    });
    check(region === "status polite", `${label}: the live region is "${region}"`);
    check((await heard(page, "Spider Patience.")).includes("Default button:"),
          `${label}: the start window is not said: "${await spoken(page)}"`);

    // The deal-number box: a tap on it focuses a field for the number keyboard; the number
    // typed shows in the box and the keyboard's Go deals it in the window's default variant.
    await touch.press("NewGameButton");
    await settle(page);
    // On a touch screen the window speaks of a tap; the notice to turn speaks of any device.
    const hint = await page.evaluate(() => window.spiderPatience.textOf("DealHint"));
    check(hint === "Tap the box to type a deal number", `${label}: the variant window says "${hint}"`);
    const turn = await page.evaluate(() => document.getElementById("turn").textContent);
    check(turn.includes("turn your device") && !turn.includes("phone"), `${label}: the notice to turn says "${turn}"`);
    const field = await page.waitForFunction(() => {
      const f = document.getElementById("deal-number");
      const r = f.getBoundingClientRect();
      return r.width > 0 && { mode: f.inputMode, x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width, h: r.height };
    }, null, { timeout: 5000 }).then((h) => h.jsonValue(), () => null);
    if (check(field && field.mode === "numeric" && field.h >= 44, `${label}: no numeric deal-number field 44 px high (${JSON.stringify(field)})`)) {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: field.x, y: field.y }] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      check(await page.evaluate(() => document.activeElement.id) === "deal-number", `${label}: a tap on the box does not focus its field`);
      await page.keyboard.type(String(Deal));
      await page.waitForTimeout(50);
      const shown = await page.evaluate(() => window.spiderPatience.textOf("DealNumberText"));
      check(shown === String(Deal), `${label}: the box shows "${shown}" after typing ${Deal}`);
      await page.keyboard.press("Enter");
    }
    // The deal starts at the frame after the key's: until it is under way nothing moves.
    await page.waitForFunction((d) => window.spiderPatience.dump().deal === d, Deal, { timeout: 5000 }).catch(() => {});
    // With reduced motion the dealt cards are at their places by the next frame; else they fly.
    const flying = await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() =>
      done(window.spiderPatience.dump().animations)))));
    check(reduced ? flying === 0 : flying > 0, `${label}: ${flying} cards fly after the deal ${reduced ? "with" : "without"} reduced motion`);
    await settle(page);
    const dealt = await dump(page);
    check(dealt.window === null && dealt.deal === Deal && dealt.chosenGame === 2,
          `${label}: typing ${Deal} dealt ${dealt.deal} of ${dealt.chosenGame} suits (window ${dealt.window})`);
    check(!(await page.isVisible("#deal-number")), `${label}: the deal-number field stays over the table`);

    // The new deal is said with its number; the columns listed.
    check((await heard(page, `New deal. Deal ${Deal}`)).includes(`Deal ${Deal}`), `${label}: the deal is not said: "${await spoken(page)}"`);
    const columns = await page.evaluate(() => window.spiderPatience.columns());
    check(columns.length === 12 && /^Column 1: \d+ face down, \S+\.$/.test(columns[0]),
          `${label}: the hidden list of columns is ${JSON.stringify(columns.slice(0, 2))}`);

    // A move by two taps: the card, then the column it goes to.
    const move = findMove(await dump(page));
    if (check(move, `${label}: the deal offers no move`)) {
      await touch.tapTable(move.at[0], move.at[1]);
      await settle(page);
      await touch.tapTable(move.onto[0], move.onto[1]);
      await settle(page);
      const words = await heard(page, `from column ${move.from + 1} onto`);
      check(new RegExp(`^\\S+ from column ${move.from + 1} onto \\S+ in column ${move.to + 1}\\.`).test(words),
            `${label}: the move is said as "${words}" (${JSON.stringify(await page.evaluate(() => window.spiderPatience.said()))}, moves ${(await dump(page)).moves})`);
    }

    await checkTargets(page, label, ["PauseButton", "UndoButton", "RedoButton", "HintButton"]);

    // A window that opens is said by its title and its default button.
    await touch.press("PauseButton");
    await settle(page);
    const paused = await heard(page, "Paused.");
    check(paused.startsWith("Paused. Default button: Continue."), `${label}: the pause window is said as "${paused}"`);
  } finally {
    await browser.close();
  }
}

const served = await site(siteDir);
const url = served.url;
for (const [width, height] of Phones) {
  const t0 = Date.now();
  try {
    await phone(url, width, height);
  } catch (error) {
    check(false, `${width}×${height}: ${error.stack || error}`);
  }
  console.log(`phone ${width}×${height}: ${((Date.now() - t0) / 1000).toFixed(1)} s`);
}
await served.close();
if (failed()) {
  console.error(`${failed()} failure(s)`);
  process.exit(1);
}
console.log("page on phones: ok");
