// SPDX-License-Identifier: GPL-3.0-or-later
// The service worker: keeps every file of this version of the site for offline play, serves
// them from there, and on a new version fills a new cache and drops the old one. The saved
// games are in IndexedDB, which this never touches.
const VERSION = "__SITE_VERSION__";
const FILES = __SITE_FILES__;
const CACHE = "spider-patience-" + VERSION;

// Each file is checked with the server, whatever the browser's HTTP cache holds: behind a
// server that lets files be kept for a while, that cache may still hold the old version's.
// A file that has not changed is answered "not modified" where the server tags its files.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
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
