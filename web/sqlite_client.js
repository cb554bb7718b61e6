// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the SQLite bridge (platform/web/sqlite_bridge.cpp): after the first frame
// it loads the SQLite module (spider-sqlite.js, the amalgamation built alone), lets it open the
// game module's own files (the game's file system is mounted in it under /game, so the
// database sits beside the other data files and reaches IndexedDB with them), and answers the
// game module's calls, copying strings between the two memories. Each committed transaction
// tells the page that files changed, as a saved file does.
window.SpiderSqlite = (function () {
  // The same calls in the same order as sqlite_bridge.cpp's Op.
  const Ops = ["open", "close", "errmsg", "extended_errcode", "exec", "db_config_flag", "busy_timeout", "changes",
               "last_insert_rowid", "prepare", "finalize", "step", "bind_int64", "bind_text", "bind_null",
               "column_int64", "column_text", "column_bytes", "column_type"];
  const Transient = -1;  // SQLITE_TRANSIENT: SQLite takes its own copy

  // The game module's file system as PROXYFS wants it: its errors become the SQLite module's.
  function proxiedFs(game, sqlite) {
    const fs = {};
    for (const name of ["lstat", "chmod", "utime", "truncate", "mkdir", "writeFile", "rename", "unlink", "rmdir",
                        "readdir", "symlink", "readlink", "open", "close", "read", "write"]) {
      fs[name] = (...args) => {
        try {
          return game.FS[name](...args);
        } catch (e) {
          if (e instanceof game.FS.ErrnoError) throw new sqlite.FS.ErrnoError(e.errno);
          throw e;
        }
      };
    }
    return fs;
  }

  function bridge(game, S) {
    const slot = S._malloc(8);  // the SQLite module's out value: a handle, or 64 bits
    let text = 0, textSize = 0;  // the game module's buffer for answered text
    const length = (heap, p) => { let e = p; while (heap[e]) ++e; return e - p; };
    // Text of the game module, copied into the SQLite module with a terminating zero.
    const none = new Uint8Array(0), mounted = new TextEncoder().encode("/game");
    function toSqlite(p, n, head = none) {
      if (n < 0) n = length(game.HEAPU8, p);
      const q = S._malloc(head.length + n + 1);
      S.HEAPU8.set(head, q);
      S.HEAPU8.set(game.HEAPU8.subarray(p, p + n), q + head.length);
      S.HEAPU8[q + head.length + n] = 0;
      return q;
    }
    // Text of the SQLite module, copied into the game module's buffer (valid until the next).
    function toGame(q, n) {
      if (n + 1 > textSize) {
        if (text) game._free(text);
        textSize = Math.max(256, 2 * (n + 1));
        text = game._malloc(textSize);
      }
      game.HEAPU8.set(S.HEAPU8.subarray(q, q + n), text);
      game.HEAPU8[text + n] = 0;
      return text;
    }
    function handed(p) { game.HEAP32[p >> 2] = S.HEAP32[slot >> 2]; }
    function handed64(p) {
      game.HEAP32[p >> 2] = S.HEAP32[slot >> 2];
      game.HEAP32[(p >> 2) + 1] = S.HEAP32[(slot >> 2) + 1];
    }
    function written(rc) {
      if (S._spider_sqlite_take_committed() && game.spiderFilesChanged) game.spiderFilesChanged();
      return rc;
    }
    const calls = {
      open(path, db, flags) {
        const q = toSqlite(path, -1, mounted);
        const rc = S._spider_sqlite_open(q, slot, flags);
        S._free(q);
        handed(db);
        return rc;
      },
      close: (db) => S._sqlite3_close_v2(db),
      errmsg(db) {
        const q = S._sqlite3_errmsg(db);
        return toGame(q, length(S.HEAPU8, q));
      },
      extended_errcode: (db) => S._sqlite3_extended_errcode(db),
      exec(db, sql, errmsg) {
        const q = toSqlite(sql, -1);
        S.HEAP32[slot >> 2] = 0;
        const rc = S._sqlite3_exec(db, q, 0, 0, errmsg ? slot : 0);
        S._free(q);
        const m = errmsg ? S.HEAP32[slot >> 2] : 0;
        if (m) {
          const n = length(S.HEAPU8, m);
          const p = game._malloc(n + 1);
          game.HEAPU8.set(S.HEAPU8.subarray(m, m + n), p);
          game.HEAPU8[p + n] = 0;
          game.HEAP32[errmsg >> 2] = p;
          S._sqlite3_free(m);
        }
        return written(rc);
      },
      db_config_flag: (db, op, value) => S._spider_sqlite_db_config_flag(db, op, value),
      busy_timeout: (db, ms) => S._sqlite3_busy_timeout(db, ms),
      changes: (db) => S._sqlite3_changes(db),
      last_insert_rowid(db, out) {
        S._spider_sqlite_last_insert_rowid(db, slot);
        handed64(out);
        return 0;
      },
      prepare(db, sql, bytes, stmt) {
        const q = toSqlite(sql, bytes);
        S.HEAP32[slot >> 2] = 0;
        const rc = S._sqlite3_prepare_v2(db, q, -1, slot, 0);
        S._free(q);
        handed(stmt);
        return rc;
      },
      finalize: (stmt) => S._sqlite3_finalize(stmt),
      step: (stmt) => written(S._sqlite3_step(stmt)),
      bind_int64: (stmt, i, low, high) => S._spider_sqlite_bind_int64(stmt, i, low, high),
      bind_text(stmt, i, p, bytes) {
        if (bytes < 0) bytes = length(game.HEAPU8, p);
        const q = toSqlite(p, bytes);
        const rc = S._sqlite3_bind_text(stmt, i, q, bytes, Transient);
        S._free(q);
        return rc;
      },
      bind_null: (stmt, i) => S._sqlite3_bind_null(stmt, i),
      column_int64(stmt, column, out) {
        S._spider_sqlite_column_int64(stmt, column, slot);
        handed64(out);
        return 0;
      },
      column_text(stmt, column) {
        const q = S._sqlite3_column_text(stmt, column);
        return q ? toGame(q, S._sqlite3_column_bytes(stmt, column)) : 0;
      },
      column_bytes: (stmt, column) => S._sqlite3_column_bytes(stmt, column),
      column_type: (stmt, column) => S._sqlite3_column_type(stmt, column),
    };
    const table = Ops.map((name) => calls[name]);
    return { call: (op, a, b, c, d) => table[op](a, b, c, d) };
  }

  return {
    // Loads the SQLite module for the game module `game`; `ready` runs once the game can open
    // its history. A module that does not load leaves the history closed for this visit.
    // Resolves once it has loaded or failed.
    load(game, ready) {
      return new Promise((settled) => {
        const script = document.createElement("script");
        script.src = "spider-sqlite.js";
        script.onload = async () => {
          try {
            const S = await window.createSpiderSqlite({ print: (t) => console.log(t), printErr: (t) => console.warn(t) });
            S.FS.mkdir("/game");
            S.FS.mount(S.PROXYFS, { root: "/", fs: proxiedFs(game, S) }, "/game");
            game.spiderSqlite = bridge(game, S);
            ready();
          } catch (e) {
            console.warn("The game history's SQLite module did not start: " + (e && e.message ? e.message : e));
          }
          settled();
        };
        script.onerror = () => {
          console.warn("The game history's SQLite module did not load");
          settled();
        };
        document.head.appendChild(script);
      });
    },
  };
})();
