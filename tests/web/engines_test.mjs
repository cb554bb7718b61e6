// SPDX-License-Identifier: GPL-3.0-or-later
// The page in the other two engines (tests/web/engines.mjs): firefox-esr and WebKitGTK's
// MiniBrowser. In each, one page load plays what a player does first: a setting changed, a
// numbered deal typed and dealt, a drag and a tap-to-move, Undo, the solver's status, and a reload whose
// Continue brings back the same table with the setting kept; in WebKit also a drag by touch
// where its driver has touch. Chromium plays the same and more in page_test.mjs.
//   DISPLAY=:n node tests/web/engines_test.mjs SITE_DIR [firefox] [webkit]
import { firefoxPath, miniBrowserPath, openFirefox, openWebKit } from "./engines.mjs";
import { site } from "./browser.mjs";
import { check, failed } from "./checks.mjs";

const [siteDir, ...asked] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: engines_test.mjs SITE_DIR [firefox] [webkit]");
  process.exit(2);
}
const engines = asked.length ? asked : ["firefox", "webkit"];
const Deal = 4242;

// --- in the page ---------------------------------------------------------------------------
const dump = (tab) => tab.evaluate(() => window.spiderPatience.dump());
const started = (tab) => tab.waitFor(() => !!(window.spiderPatience && window.spiderPatience.dump()), null, 30000);
const pointOf = (tab, at) => tab.evaluate((a, b) => window.spiderPatience.pointOf(a, b), at[0], at[1]);
async function press(tab, name) {
  const p = await tab.waitFor((n) => window.spiderPatience.pointOfObject(n), name, 10000);
  if (!p) throw new Error(`no ${name} to press`);
  await tab.tap(p);
}
// Until nothing moves on the table.
const settle = (tab) => tab.waitFor(() => {
  const d = window.spiderPatience.dump();
  return d && d.animations === 0;
}, null, 15000);
const ids = (state) => JSON.stringify(state.columns.map((c) => c.map((k) => [k.id, k.up])));

// A move the table offers: the top card of one column onto a card one higher on another.
function findMove(state) {
  const tops = state.columns.map((c) => (c.length ? c[c.length - 1] : null));
  for (const [from, t] of tops.entries()) {
    if (!t || !t.up) continue;
    for (const [to, u] of tops.entries())
      if (from !== to && u && u.up && u.value === t.value + 1) return { from: t.pos, to: u.pos, card: t.id, column: to };
  }
  return null;
}
const landed = (state, move) => {
  const column = state.columns[move.column];
  return column.length > 0 && column[column.length - 1].id === move.card;
};

async function play(tab, url) {
  const label = tab.name;
  await tab.goto(url);
  if (!check(await started(tab), `${label}: the page does not start`)) return;
  check((await dump(tab)).window === "StartWindow", `${label}: the page does not open on the start window`);

  // A setting: the second card back.
  await press(tab, "SettingsButton");
  await press(tab, "Back2");
  await press(tab, "MenuInSettingsButton");
  await settle(tab);
  check((await dump(tab)).back === "Back2", `${label}: the card back was not chosen`);

  // The numbered deal, one suit: the number typed in the deal-number box's field.
  await press(tab, "NewGameButton");
  const field = await tab.waitFor(() => {
    const f = document.getElementById("deal-number");
    const r = f.getBoundingClientRect();
    return r.width > 0 && { mode: f.inputMode, x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }, null, 10000);
  if (check(field && field.mode === "numeric", `${label}: no numeric deal-number field (${JSON.stringify(field)})`)) {
    await tab.tap(field);
    await tab.type(String(Deal));
    const shown = await tab.waitFor((d) => window.spiderPatience.textOf("DealNumberText") === d, String(Deal), 5000);
    check(shown, `${label}: the box shows "${await tab.evaluate(() => window.spiderPatience.textOf("DealNumberText"))}"`);
  }
  await press(tab, "OneSuitButton");
  await settle(tab);
  const start = await dump(tab);
  check(start.chosenGame === 1 && start.deal === Deal, `${label}: no one-suit game of deal ${Deal} (${start.chosenGame}, ${start.deal})`);

  // A drag.
  const drag = findMove(start);
  if (!check(drag, `${label}: the deal offers no move`)) return;
  await tab.drag(await pointOf(tab, drag.from), await pointOf(tab, drag.to));
  await settle(tab);
  const dragged = await dump(tab);
  check(dragged.moves === 1 && landed(dragged, drag), `${label}: the drag made ${dragged.moves} moves`);

  // A tap on the card, then one on the column it goes to.
  const tap = findMove(dragged);
  if (check(tap, `${label}: no move left for the tap-to-move`)) {
    await tab.tap(await pointOf(tab, tap.from));
    await settle(tab);
    await tab.tap(await pointOf(tab, tap.to));
    await settle(tab);
    const tapped = await dump(tab);
    check(tapped.moves === 2 && landed(tapped, tap), `${label}: the tap-to-move made ${tapped.moves - 1} moves`);
    // The screen reader's live region says the move.
    const words = await tab.evaluate(() => window.spiderPatience.said().join(" | "));
    check(/\S+ from column \d+ onto \S+ in column \d+\./.test(words), `${label}: the move is not said: "${words}"`);
  }

  // Undo takes the last move back.
  const played = await dump(tab);
  await press(tab, "UndoButton");
  await settle(tab);
  const undone = await dump(tab);
  check(undone.redo === 1 && undone.moves === played.moves + 1, `${label}: undo: moves ${undone.moves}, redo ${undone.redo}`);

  // By touch, where the driver has it: the page is asked which pointers it saw, since a
  // driver may play a touch action as a mouse.
  const move = tab.touchInput && findMove(undone);
  if (move) {
    await tab.evaluate(() => {
      window.spiderSeenPointers = new Set();
      document.getElementById("table").addEventListener("pointerdown", (e) => window.spiderSeenPointers.add(e.pointerType));
    });
    const done = await tab.touchInput.drag(await pointOf(tab, move.from), await pointOf(tab, move.to))
      .then(() => "", (error) => String(error.message).slice(0, 120));
    await settle(tab);
    const after = await dump(tab);
    check(after.moves === undone.moves + 1 && landed(after, move), `${label}: the drag by touch made ${after.moves - undone.moves} moves`);
    const kinds = await tab.evaluate(() => [...window.spiderSeenPointers].join(" "));
    if (done || kinds !== "touch") console.log(`${label}: its driver gives no touch (${done || "the page saw: " + kinds}); the drag was played as it came`);
  }

  // The solver answers in its worker.
  const status = await tab.waitFor(() => {
    const s = window.spiderPatience.dump().status;
    return (s === "Can be won" || s === "Cannot be won") && s;
  }, null, 30000);
  check(status, `${label}: the status stays "${(await dump(tab)).status}"`);

  // A reload offers the game; Continue brings back the same table, and the setting is kept.
  check(await tab.waitFor(() => !window.spiderPatience.saving(), null, 15000), `${label}: the files are not written`);
  const before = await dump(tab);
  await tab.reload();
  if (!check(await started(tab), `${label}: the page does not start after the reload`)) return;
  const reloaded = await dump(tab);
  check(reloaded.window === "StartWindow" && reloaded.chosenGame === 1, `${label}: after the reload: ${reloaded.window}, ${reloaded.chosenGame}`);
  await press(tab, "Continue");
  await settle(tab);
  const continued = await dump(tab);
  check(ids(continued) === ids(before) && continued.moves === before.moves,
        `${label}: Continue does not bring back the same table (moves ${continued.moves} of ${before.moves})`);
  check(continued.back === "Back2", `${label}: the card back was not kept (${continued.back})`);
}

const served = await site(siteDir);
const url = served.url;
const openers = {
  firefox: { open: openFirefox, missing: () => !firefoxPath() && "no firefox-esr" },
  webkit: {
    open: openWebKit,
    missing: () => (!miniBrowserPath() && "no MiniBrowser (webkit2gtk-driver)") || (!process.env.DISPLAY && "no X server (DISPLAY)"),
  },
};
for (const engine of engines) {
  const opener = openers[engine];
  if (!check(opener, `unknown engine ${engine}`)) continue;
  const missing = opener.missing();
  if (!check(!missing, `${engine}: ${missing}`)) continue;
  const t0 = Date.now();
  let tab = null;
  try {
    tab = await opener.open();
    await play(tab, url);
    for (const error of tab.errors) check(false, `${tab.name}: page error: ${error}`);
  } catch (error) {
    check(false, `${engine}: ${error.stack || error}`);
  } finally {
    if (tab) await tab.close();
  }
  console.log(`${tab ? tab.name : engine}: ${((Date.now() - t0) / 1000).toFixed(1)} s`);
}
await served.close();
if (failed()) {
  console.error(`${failed()} failure(s)`);
  process.exit(1);
}
console.log(`page in ${engines.join(" and ")}: ok`);
