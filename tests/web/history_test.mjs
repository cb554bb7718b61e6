// SPDX-License-Identifier: GPL-3.0-or-later
// The page's game history in SQLite, in the system's chromium (headless): an earlier version's
// history.xml in the browser's storage is carried over once into history.sqlite and kept
// aside, a game played after it is recorded, and both are there after a reload.
//   node tests/web/history_test.mjs SITE_DIR
import { launch, site } from "./browser.mjs";
import { check, failed } from "./checks.mjs";

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: history_test.mjs SITE_DIR");
  process.exit(2);
}

// Three games as the earlier version wrote them, and one it did not write (no id): left out.
const OldHistory = '<History>' +
  '<Game id="1" started="2026-12-01 10:00:00" ended="2026-12-01 10:09:00" variant="1" deal="7" grade="Easy" daily="false" result="0" score="1120" timeMs="540000" moves="98" undos="0" hints="0" redos="0" demo="false" complete="true">d 12&gt;3 u</Game>' +
  '<Game id="2" started="2026-12-02 10:00:00" ended="2026-12-02 10:04:00" variant="2" deal="8" grade="" daily="true" result="2" score="950" timeMs="240000" moves="50" undos="2" hints="1" redos="0" demo="false" complete="true">d</Game>' +
  '<Game started="2026-12-02 11:00:00" result="0"/>' +
  '<Game id="3" started="2026-12-03 10:00:00" ended="2026-12-03 10:01:00" variant="4" result="3" score="990" timeMs="60000" moves="10" undos="0" hints="0" redos="0" demo="false" complete="true"></Game>' +
  '</History>';

// The files of the page's storage (IndexedDB as the page's file system keeps /data): their
// paths, and for each the first bytes.
const storedFiles = (page) => page.evaluate(() => new Promise((done, fail) => {
  const open = indexedDB.open("/data");
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains("FILE_DATA")) return done({});
    const files = {};
    const cursor = db.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) {
        db.close();
        return done(files);
      }
      if (c.value.contents) files[c.key] = new TextDecoder().decode(c.value.contents.slice(0, 15));
      c.continue();
    };
  };
}));

// Puts history.xml into the page's storage before the page ever ran, as the earlier version left it.
const seed = (page, text) => page.evaluate((xml) => new Promise((done, fail) => {
  const open = indexedDB.open("/data", 21);
  open.onupgradeneeded = () => open.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const db = open.result;
    const t = db.transaction("FILE_DATA", "readwrite");
    t.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 33206, contents: new TextEncoder().encode(xml) }, "/data/history.xml");
    t.oncomplete = () => { db.close(); done(); };
    t.onerror = () => fail(t.error);
  };
}), text);

const served = await site(siteDir);
const browser = await launch();
try {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  page.on("pageerror", (e) => check(false, "page error: " + e.message));
  await page.goto(served.url + "manifest.webmanifest");  // the site's origin, before the game runs
  await seed(page, OldHistory);
  await page.goto(served.url);
  const history = () => page.evaluate(() => window.spiderPatience && window.spiderPatience.dump() ? window.spiderPatience.dump().history : -1);
  const waitHistory = async (n, what) => {
    try {
      await page.waitForFunction((k) => window.spiderPatience && window.spiderPatience.dump() && window.spiderPatience.dump().history === k, n, { timeout: 20000 });
    } catch (e) {
      check(false, `${what}: the history holds ${await history()} games, not ${n}`);
    }
  };
  await waitHistory(3, "carried over");

  // A game given up is recorded after the three.
  const press = async (name) => {
    await page.waitForFunction((n) => window.spiderPatience.pointOfObject(n), name, { timeout: 10000 });
    const p = await page.evaluate((n) => window.spiderPatience.pointOfObject(n), name);
    await page.mouse.click(p.x, p.y);
    await page.waitForTimeout(150);
  };
  await press("NewGameButton");
  await press("OneSuitButton");
  await page.waitForFunction(() => window.spiderPatience.dump().animations === 0, null, { timeout: 15000 });
  await press("PauseButton");
  await press("GiveUpButton");
  await press("YesButton");
  await waitHistory(4, "after a game");

  // Stored: the database in the browser's storage, the old file kept aside under its new name.
  await page.waitForFunction(() => window.spiderPatience.idle(), null, { timeout: 10000 });
  await page.waitForTimeout(500);
  let files = await storedFiles(page);
  check(files["/data/history.sqlite"] === "SQLite format 3", `the database is stored: ${JSON.stringify(files)}`);
  check(!("/data/history.xml" in files) && files["/data/history.xml.carried-over"] === "<History><Game ",
        `history.xml is kept aside as history.xml.carried-over: ${Object.keys(files)}`);

  // After a reload: the four games, and nothing carried over again.
  await page.reload();
  await waitHistory(4, "after a reload");
  await page.waitForTimeout(300);
  check(await history() === 4, "after a reload the history keeps its four games");
  files = await storedFiles(page);
  check(!("/data/history.xml" in files), "history.xml is not made again");
} finally {
  await browser.close();
  await served.close();
}
if (failed()) {
  console.error(`${failed()} failure(s)`);
  process.exit(1);
}
console.log("page: the history carried over from history.xml into SQLite, recorded after, kept after a reload");
