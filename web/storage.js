// SPDX-License-Identifier: GPL-3.0-or-later
// The game's files in IndexedDB: emscripten's IDBFS under /data, read back before the game
// starts and written back right after every save and when the page is hidden. Where the
// browser gives no storage (some private windows, storage denied, a full disk) the game still
// plays on in memory, and a notice says that nothing is kept.
//
// A write that fails is tried again, sooner after a save, else after a growing wait; the
// player is told from the second failure in a row on, and the notice goes once a write lands
// (each write carries every file that differs, so the first one to land saves everything).
window.SpiderStorage = function (notice, hideNotice) {
  const RetryMs = [1000, 2000, 5000, 10000, 30000];
  // A write whose answer never comes (a browser that drops the transaction's events) counts
  // as failed after this long.
  const AnswerMs = 30000;
  let module = null;
  let persistent = true;  // IndexedDB took the folder
  let syncing = false;
  let again = false;
  let warned = false;     // the notice that nothing is kept, shown once
  let failures = 0;       // writes failed in a row
  let failureShown = false;
  let retry = 0;

  function warn(text) {
    if (warned) return;
    warned = true;
    notice(text);
  }

  // The IndexedDB transaction of each write, watched for its abort and error events: IDBFS
  // waits only for its own handlers, which lose the error (and miss an abort), so the write
  // would never answer. The first of its own answer and ours is taken.
  function watchWrites(m) {
    const reconcile = m.IDBFS && m.IDBFS.reconcile;
    if (typeof reconcile !== "function") return;
    m.IDBFS.reconcile = (src, dst, callback) => {
      let answered = false;
      const answer = (error) => {
        if (answered) return;
        answered = true;
        callback(error);
      };
      const db = (src && src.db) || (dst && dst.db);
      if (db && typeof db.transaction === "function") {
        db.transaction = function (...args) {
          delete db.transaction;  // only the write's own transaction is watched
          const transaction = IDBDatabase.prototype.transaction.apply(this, args);
          const failed = (e) => answer(transaction.error || (e && e.target && e.target.error) ||
                                       new Error("the write to IndexedDB was " + (e && e.type === "abort" ? "aborted" : "refused")));
          transaction.addEventListener("abort", failed);
          transaction.addEventListener("error", failed);
          return transaction;
        };
      }
      try {
        reconcile(src, dst, answer);
      } catch (error) {
        answer(error);
      } finally {
        if (db && Object.prototype.hasOwnProperty.call(db, "transaction")) delete db.transaction;
      }
    };
  }

  // FS.syncfs with one answer, also when the browser never gives one.
  function syncOnce(populate, done) {
    let answered = false;
    const timer = setTimeout(() => finish(new Error("IndexedDB did not answer")), AnswerMs);
    function finish(error) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      done(error || null);
    }
    try {
      module.FS.syncfs(populate, finish);
    } catch (error) {
      finish(error);
    }
  }

  function failed(error) {
    failures += 1;
    console.warn("storage: the write to IndexedDB failed (" + failures + " in a row): " + String(error && (error.name || error.message) || error));
    if (failures >= 2 && !failureShown) {
      failureShown = true;
      const full = String(error && (error.name || error.message || error)).match(/quota/i);
      notice(full ? "The browser's storage is full: this game is not being saved. Free some space: it is saved again as soon as it can be."
                  : "The browser refused to save this game: it plays on and saving is tried again, but it may be lost when the page closes.");
    }
    clearTimeout(retry);
    retry = setTimeout(() => {
      retry = 0;
      sync();
    }, RetryMs[Math.min(failures - 1, RetryMs.length - 1)]);
  }

  function landed() {
    if (failures) console.warn("storage: the game is saved again");
    failures = 0;
    clearTimeout(retry);
    retry = 0;
    if (failureShown) {
      failureShown = false;
      hideNotice();
    }
  }

  function sync() {
    if (!module || !persistent) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    again = false;
    syncOnce(false, (error) => {
      syncing = false;
      if (error) failed(error);
      else landed();
      // A save that came during the write is written now; after a failure the retry's timer
      // is cut short by it.
      if (again) {
        again = false;
        sync();
      }
    });
  }

  return {
    // Opens the folder's database ahead of the read, while the module still downloads: IDBFS
    // keeps the connection it opens and reads through it. A failure here is met again by mount.
    open(m) {
      try {
        if (typeof indexedDB !== "undefined" && indexedDB && m.IDBFS && m.IDBFS.getDB) m.IDBFS.getDB("/data", () => {});
      } catch (e) {
        // mount finds the same and says so
      }
    },
    // For the module's preRun: mounts and reads the folder; the game's main waits for it.
    mount(m) {
      module = m;
      m.FS.mkdir("/data");
      let mounted = false;
      try {
        if (typeof indexedDB !== "undefined" && indexedDB) {
          watchWrites(m);
          m.FS.mount(m.IDBFS, {}, "/data");
          mounted = true;
        }
      } catch (e) {
        mounted = false;
      }
      if (!mounted) {
        persistent = false;
        warn("This browser window keeps no files (a private window?): the game plays, but is not kept.");
        return;
      }
      m.addRunDependency("spider-files");
      syncOnce(true, (error) => {
        if (error) {
          persistent = false;
          warn("The browser gives this page no storage: the game plays, but is not kept.");
        }
        m.removeRunDependency("spider-files");
      });
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    },
    sync,
    get persistent() {
      return persistent;
    },
    // A write is under way or waits to be tried again.
    get busy() {
      return syncing || again || retry !== 0;
    },
    get failures() {
      return failures;
    },
  };
};
