// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the solver's Web Worker (solver_worker.js), behind the game's solver
// worker interface (platform/web/solver_worker_web.cpp): a position's bytes go out with their
// generation, the answer comes back into the game's queue. A search cannot be stopped inside
// the worker, so a cancel, or a new position while one is searched, ends the worker and a new
// one takes the next position.
window.SpiderSolverClient = function (getModule, onAnswer) {
  let worker = null;
  let busy = false;
  let loaded = null;  // resolves when the first worker's module has loaded
  const ready = new Promise((done) => { loaded = done; });

  function start() {
    worker = new Worker("solver_worker.js");
    worker.onmessage = (event) => {
      const a = event.data;
      if (a.ready) {
        loaded();
        return;
      }
      busy = false;
      const m = getModule();
      if (!m) return;
      const size = Math.max(1, a.moves.length);
      const p = m._malloc(size);
      m.HEAPU8.set(a.moves, p);
      m._spider_solver_answer(a.generation, a.verdict, p, a.moves.length / 2, a.nodes, a.seconds);
      m._free(p);
      onAnswer();
    };
    worker.onerror = () => {
      busy = false;
      worker = null;
      loaded();
    };
  }

  return {
    submit(bytes, generation, seconds) {
      if (worker && busy) this.cancel();
      if (!worker) start();
      busy = true;
      worker.postMessage({ bytes, generation, seconds }, [bytes.buffer]);
    },
    cancel() {
      if (worker && busy) {
        worker.terminate();
        worker = null;
      }
      busy = false;
    },
    // Loads the worker ahead of the first position, so that it comes from the same version of
    // the site as the page.
    warm() {
      if (!worker) start();
    },
    ready,
  };
};
