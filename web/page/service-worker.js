// Keeps the game's files for offline play: served from the cache at once, refreshed from the
// server in the background when it answers.
"use strict";
const CACHE = "farecity-v1";
const FILES = ["./", "index.html", "farecity-page.js", "farecity.js", "farecity.wasm", "farecity.data",
               "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }));
  self.skipWaiting();
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== CACHE; }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  // The address's query picks a scene, not another file.
  const key = url.origin + url.pathname;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key).then(function (cached) {
      const fresh = fetch(event.request).then(function (response) {
        if (response.ok) cache.put(key, response.clone());
        return response;
      });
      return cached || fresh;
    });
  }));
});
