// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's Web Worker: the solver module (spider-solver.js) searches each position posted
// and posts the answer back. Positions that come before the module is ready wait for it.
importScripts("spider-solver.js");
let solver = null;
const waiting = [];

function solve(request) {
  const m = solver;
  const p = m._malloc(request.bytes.length);
  m.HEAPU8.set(request.bytes, p);
  const at = m._spider_solve(p, request.bytes.length, request.seconds);
  const size = m._spider_answer_size();
  const answer = m.HEAPU8.slice(at, at + size);
  m._free(p);
  postMessage({
    generation: request.generation,
    verdict: answer[0],
    moves: answer.slice(1),
    nodes: m._spider_answer_nodes(),
    seconds: m._spider_answer_seconds(),
  });
}

createSpiderSolver().then((m) => {
  solver = m;
  postMessage({ ready: true });  // the module's files have come: the page may go on
  while (waiting.length) handle(waiting.shift());
});

// The benchmarks ask for the finder on a deal instead ({ bench: [number, suits, seconds] }).
function bench(request) {
  const [number, suits, seconds] = request.bench;
  solver._spider_bench_find(number, suits, seconds);
  postMessage({ bench: true, nodes: solver._spider_answer_nodes(), seconds: solver._spider_answer_seconds() });
}

function handle(request) {
  if (request.bench) bench(request);
  else solve(request);
}

onmessage = (event) => {
  if (solver) handle(event.data);
  else waiting.push(event.data);
};
