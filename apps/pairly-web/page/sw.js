// The page's service worker: keeps the page's own files (not the service's answers) so that the
// game opens again without a connection, where it shows its error popup with Retry, or plays
// offline. The page is fetched from the network first (a new build shows at once); the files
// with a content hash in their name never change, so they come from the cache once kept.
'use strict';
const CACHE = 'pairly-page';
const SCOPE = new URL(self.registration.scope);

function isPageFile(url) {
  return url.origin === SCOPE.origin && url.pathname.startsWith(SCOPE.pathname);
}

function isIndex(url) {
  return url.pathname === SCOPE.pathname || url.pathname === SCOPE.pathname + 'index.html';
}

// The files index.html names: what the first screen needs, and the pictures and sounds.
function filesOf(html) {
  const match = html.match(/<script type="application\/json" id="pairly-manifest">([\s\S]*?)<\/script>/);
  if (!match) return null;
  const manifest = JSON.parse(match[1]);
  const first = Object.values(manifest.module).concat(Object.values(manifest.fonts));
  const rest = Object.values(manifest.images).concat(Object.values(manifest.sounds)).map((entry) => entry.url);
  const named = Array.from(html.matchAll(/(?:href|src)="([^"]+)"/g), (m) => m[1]);
  return { first: first.concat(named), all: new Set(first.concat(named, rest).map((u) => new URL(u, SCOPE).href)) };
}

async function keepIndex(response) {
  const cache = await caches.open(CACHE);
  const html = await response.clone().text();
  await cache.put(SCOPE.href, response.clone());
  const files = filesOf(html);
  if (!files) return;
  // What an older build named and this one does not is let go.
  for (const request of await cache.keys()) {
    if (request.url !== SCOPE.href && !files.all.has(request.url)) await cache.delete(request);
  }
  await Promise.all(files.first.map(async (name) => {
    const url = new URL(name, SCOPE).href;
    if (await cache.match(url)) return;
    const answer = await fetch(url);
    if (answer.ok) await cache.put(url, answer);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fetch(SCOPE.href, { cache: 'no-store' }).then((response) => response.ok && keepIndex(response)).catch(() => {}));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  // The service's answers (/v1/...) and anything else not of the page go straight to the network.
  if (event.request.method !== 'GET' || !isPageFile(url)) return;
  if (isIndex(url)) {
    event.respondWith(fetch(event.request).then((response) => {
      if (response.ok) event.waitUntil(keepIndex(response.clone()));
      return response;
    }).catch(() => caches.open(CACHE).then((cache) => cache.match(SCOPE.href)).then((kept) => kept || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(event.request.url);
    if (kept) return kept;
    const response = await fetch(event.request);
    if (response.ok && /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(url.pathname)) await cache.put(event.request.url, response.clone());
    return response;
  }));
});
