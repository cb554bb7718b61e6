// SPDX-License-Identifier: GPL-3.0-or-later
// The service worker: keeps every file of this version of the site for offline play, serves
// them from there, and on a new version fills a new cache and drops the old one. The saved
// games are in IndexedDB, which this never touches.
const VERSION = "__SITE_VERSION__";
// Each file of this version ("./" for the page) with the SHA-256 of its bytes (hex).
const FILES = __SITE_FILES__;
const CACHE = "spider-patience-" + VERSION;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// A file's response for this version. The page registers this worker once it has fetched
// what it uses, so the browser's HTTP cache mostly holds those files already: they are taken
// from there, not fetched a second time. A copy there may be another version's (a server that
// lets files be kept a while): its bytes then differ from the list's, and the file is fetched
// from the server itself, whose answer is kept even if it differs too (a host that changes
// what it serves), with a line in the console.
async function fetchForVersion(file, hash) {
  const kept = (response, bytes) =>
    new Response(bytes, { headers: { "Content-Type": response.headers.get("Content-Type") || "" } });
  let response = await fetch(new Request(file, { cache: "force-cache" }));
  if (response.ok) {
    const bytes = await response.arrayBuffer();
    if ((await sha256(bytes)) === hash) return kept(response, bytes);
  }
  response = await fetch(new Request(file, { cache: "reload" }));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  const bytes = await response.arrayBuffer();
  if ((await sha256(bytes)) !== hash) console.warn(`${file}: the server's bytes are not this version's; kept as served`);
  return kept(response, bytes);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const entries = Object.entries(FILES);
    const responses = await Promise.all(entries.map(([file, hash]) => fetchForVersion(file, hash)));
    // Stored only once every file has come: a cache is this version whole or nothing.
    await Promise.all(entries.map(([file], i) => cache.put(file, responses[i])));
    await self.skipWaiting();
  })().catch(async (error) => {
    console.warn("The site is not kept for offline play: " + error.message);
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("spider-patience-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
