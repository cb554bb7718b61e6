// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's engine under node against the desktop program: the same scripts on the
// same seeds must give the same dumps and byte-identical data files. Node runs the page's very
// code (the game, the headless runtime, the file writer of the browser build) on the real file
// system.
//   node tests/web/engine_test.mjs NATIVE_PROGRAM NODE_PROGRAM_JS
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { check, failed } from "./checks.mjs";

const [native, nodeProgram] = process.argv.slice(2);
if (!native || !nodeProgram) {
  console.error("usage: engine_test.mjs NATIVE_PROGRAM NODE_PROGRAM_JS");
  process.exit(2);
}

// Each case: a seed, an optional deal, the script, and whether a second run on the same folder
// continues it (reading the files back).
const cases = [
  {
    name: "three moves by drag and tap, then quit",
    seed: 3,
    script: ["click NewGameButton", "click OneSuitButton", "settle", "drag -1.8 0.55 -5.4 0.55", "settle",
             "drag -4.2 0.55 -0.6 0.625", "settle", "tap 1.8 0.625", "tap 3 0.625", "settle", "dump", "quit"],
    again: ["dump", "click Continue", "settle", "dump", "quit"],
    expect: (s) => s.moves === 3 && s.points === 997,
  },
  {
    name: "desk keys, undo and redo, hints, double-click, help",
    seed: 3,
    script: ["click NewGameButton", "click OneSuitButton", "settle", "drag -1.8 0.55 -5.4 0.55", "settle",
             "key ctrl+z", "settle", "dump", "key ctrl+shift+z", "settle", "key 3", "key left", "key up", "dump",
             "key tab", "dump", "rclick 0 -2.5", "dump", "dblclick 1.8 0.625", "settle", "dump", "key f1",
             "frames 2", "dump", "key return", "frames 2", "dump", "pause", "resume", "quit"],
  },
  {
    name: "two suits played by the hint policy with stock deals, then given up (before its dead end, which the solver decides)",
    seed: 11,
    script: ["click NewGameButton", "click TwoSuitsButton", "settle", "autoplay 25", "dump",
             "click PauseButton", "settle", "action GiveUpWindowFromPause", "settle", "dump",
             "action GiveUp", "settle", "dump", "quit"],
    again: ["click NewGameButton", "click OneSuitButton", "settle", "autoplay 20", "click PauseButton", "settle",
            "action GiveUpWindowFromPause", "settle", "action GiveUp", "settle", "dump", "quit"],
    // The browser's game history (SQLite, as the desktop's) holds the given-up game, and after
    // a second run the one before too: it was read back.
    history: [1, 2],
  },
  {
    name: "a deal by number in four suits; settings changed",
    seed: 5,
    deal: 4242,
    expect: (s) => s.volume === false && s.back === "Back3" && s.background === "BoardBlue" && s.deal === 4242,
    script: ["click NewGameButton", "click FourSuitsButton", "settle", "autoplay 40", "click PauseButton", "settle",
             "action Menu", "click SettingsButton", "action ChangeVolume", "action ChoseBackground 2",
             "action ChoseBack 3", "action FourColourSuits", "action ToggleShowWinStatus", "action MenuInSettings",
             "dump", "quit"],
    again: ["dump", "quit"],
  },
  {
    // A lost game shows its game-over window once the solver has proved it lost, and under
    // node there is no solver's worker: the game is played to just short of its dead end.
    name: "one suit played by the hint policy through the stock, short of its dead end",
    seed: 2,
    script: ["click NewGameButton", "click OneSuitButton", "settle", "autoplay 45", "settle", "dump", "quit"],
    expect: (s) => s.window === null && s.moves >= 40 && s.licz < 4,
  },
  {
    name: "one suit won by the hint policy (statistics and records)",
    seed: 3,
    script: ["click NewGameButton", "click OneSuitButton", "settle", "autoplay 900", "settle", "dump", "quit"],
    expect: (s) => s.window === "WinGame" && s.removed === 8,
  },
];

// The solver's answers depend on the machine's speed (and the node build has no solver
// worker), so the status line and what the coach knows from the solver (the best move, the
// way back and the move that lost) are left out of the comparison; the page's tests check
// the status.
function comparable(line) {
  const state = JSON.parse(line);
  for (const key of ["status", "bestMove", "lostAt", "wayBack", "wayBackOffered", "notice"]) delete state[key];
  return JSON.stringify(state);
}

function run(program, args, script) {
  const file = join(tmpdir(), `spider-script-${process.pid}-${Math.random().toString(36).slice(2)}`);
  writeFileSync(file, script.join("\n") + "\n");
  const command = program.endsWith(".js") ? process.execPath : program;
  const argv = program.endsWith(".js") ? ["--no-experimental-fetch", program, ...args] : args;
  const result = spawnSync(command, [...argv, "--script", file], { encoding: "utf8", timeout: 120000 });
  rmSync(file, { force: true });
  if (result.status !== 0) throw new Error(`${program} exited with ${result.status}: ${result.stderr}`);
  return result.stdout.split("\n").filter((l) => l.startsWith("{")).map(comparable);
}

// Every data file of a folder, by name: the diagnostic log folder, the lock and the game
// history (SQLite's files, which hold the times of day) aside.
function files(folder) {
  const out = {};
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isFile() && !name.endsWith(".lock") && !name.startsWith("history.")) out[name] = readFileSync(path);
  }
  return out;
}

// Whether the file is an SQLite database.
function isDatabase(path) {
  return existsSync(path) && readFileSync(path).subarray(0, 16).toString("latin1") === "SQLite format 3\0";
}


for (const c of cases) {
  const folders = { native: mkdtempSync(join(tmpdir(), "spider-native-")), web: mkdtempSync(join(tmpdir(), "spider-web-")) };
  try {
    for (const [step, script] of [["first run", c.script], ["second run", c.again]]) {
      if (!script) continue;
      const args = (folder) => ["--headless", "--seed", String(step === "first run" ? c.seed : c.seed + 1),
                                ...(c.deal !== undefined && step === "first run" ? ["--deal", String(c.deal)] : []),
                                "--data-dir", folder];
      const nativeDumps = run(native, args(folders.native), script);
      const webDumps = run(nodeProgram, args(folders.web), script);
      check(nativeDumps.length > 0, `${c.name}, ${step}: the native program dumped nothing`);
      // The case plays what it says it plays (a script that went astray compares nothing).
      if (c.expect && step === "first run")
        check(c.expect(JSON.parse(nativeDumps[nativeDumps.length - 1])), `${c.name}: the script did not get there`);
      check(nativeDumps.length === webDumps.length, `${c.name}, ${step}: ${nativeDumps.length} dumps against ${webDumps.length}`);
      nativeDumps.forEach((d, i) => {
        if (d !== webDumps[i]) {
          check(false, `${c.name}, ${step}: dump ${i + 1} differs\n  native: ${d.slice(0, 400)}\n  web:    ${(webDumps[i] || "").slice(0, 400)}`);
        }
      });
      const nativeFiles = files(folders.native), webFiles = files(folders.web);
      check(Object.keys(nativeFiles).sort().join() === Object.keys(webFiles).sort().join(),
            `${c.name}, ${step}: files ${Object.keys(nativeFiles).sort()} against ${Object.keys(webFiles).sort()}`);
      if (c.history) {
        const kept = JSON.parse(webDumps[webDumps.length - 1]).history;
        const wanted = c.history[step === "first run" ? 0 : 1];
        check(kept === wanted, `${c.name}, ${step}: the browser's history holds ${kept} games, not ${wanted}`);
        check(isDatabase(join(folders.web, "history.sqlite")), `${c.name}, ${step}: no history.sqlite`);
      }
      // Each program gives its game an identity of its own at random: the rest must agree.
      const withoutIdentity = (bytes) => bytes && bytes.toString("utf8").replace(/<GameId>[^<]*<\/GameId>/, "");
      for (const name of ["game.xml", "settings.xml", "statistics.xml", "preferences.xml"]) {
        if (!nativeFiles[name] && !webFiles[name]) continue;
        check(nativeFiles[name] && webFiles[name] &&
              withoutIdentity(nativeFiles[name]) === withoutIdentity(webFiles[name]),
              `${c.name}, ${step}: ${name} differs`);
      }
    }
    console.log(`${c.name}: compared`);
  } finally {
    rmSync(folders.native, { recursive: true, force: true });
    rmSync(folders.web, { recursive: true, force: true });
  }
}

// An earlier browser build kept the history in history.xml: it is carried over into SQLite
// once (a game it did not write left out), kept aside, and games are recorded after it.
{
  const folder = mkdtempSync(join(tmpdir(), "spider-web-"));
  try {
    const game = (id, result) => `<Game id="${id}" started="2026-12-0${id} 10:00:00" ended="2026-12-0${id} 10:05:00" variant="1" deal="${id}" grade="" daily="false" result="${result}" score="990" timeMs="300000" moves="10" undos="0" hints="0" redos="0" demo="false" complete="true">d</Game>`;
    writeFileSync(join(folder, "history.xml"), `<History>${game(1, 0)}${game(2, 2)}<Game result="0"/>${game(3, 3)}</History>`);
    const args = ["--headless", "--seed", "4", "--data-dir", folder];
    const giveUp = ["click NewGameButton", "click OneSuitButton", "settle", "click PauseButton", "settle",
                    "action GiveUpWindowFromPause", "settle", "action GiveUp", "settle", "dump", "quit"];
    const first = run(nodeProgram, args, ["frames 2", "dump", ...giveUp]).map((d) => JSON.parse(d).history);
    check(first.join() === "3,4", `history.xml carried over: the history held ${first.join(" then ")} games, not 3 then 4`);
    check(isDatabase(join(folder, "history.sqlite")) && !existsSync(join(folder, "history.xml")) &&
          existsSync(join(folder, "history.xml.carried-over")),
          `history.xml carried over: the folder holds ${readdirSync(folder).sort().join(", ")}`);
    const again = run(nodeProgram, args, ["frames 2", "dump", "quit"]).map((d) => JSON.parse(d).history);
    check(again.join() === "4", `history.xml carried over, then reopened: ${again.join()} games, not 4`);
    console.log("history.xml carried over into SQLite: checked");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

if (failed()) {
  console.error(`${failed()} failure(s)`);
  process.exit(1);
}
console.log("engine under node: same dumps and files as the desktop program");
