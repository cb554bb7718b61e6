// SPDX-License-Identifier: GPL-3.0-or-later
// The game's files in IndexedDB: emscripten's IDBFS under /data, read back before the game
// starts and written back right after every save and when the page is hidden. Where the
// browser gives no storage (some private windows, storage denied, a full disk) the game still
// plays on in memory, and a notice says that nothing is kept.
window.SpiderStorage = function (notice) {
  let module = null;
  let persistent = true;  // IndexedDB took the folder
  let syncing = false;
  let again = false;
  let warned = false;

  function warn(text) {
    if (warned) return;
    warned = true;
    notice(text);
  }

  function sync() {
    if (!module || !persistent) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        const full = String(error && (error.name || error.message || error)).match(/quota/i);
        warn(full ? "The browser's storage is full: this game is not being saved. Free some space and reload."
                  : "The browser refused to save this game: it plays on, but will be lost when the page closes.");
      }
      if (again) {
        again = false;
        sync();
      }
    });
  }

  return {
    // For the module's preRun: mounts and reads the folder; the game's main waits for it.
    mount(m) {
      module = m;
      m.FS.mkdir("/data");
      let mounted = false;
      try {
        if (typeof indexedDB !== "undefined" && indexedDB) {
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
      m.FS.syncfs(true, (error) => {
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
    get busy() {
      return syncing;
    },
  };
};
