// The page's service worker: on install it keeps everything the game needs in a cache named after
// this build (package-page.mjs fills in the build and the files), and from then on answers from
// that cache first, so the game starts and plays with no network. A new build is a new worker
// with a new cache; once it has taken over, the old caches go.
const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
const CACHE = 'glimmoto-' + BUILD;

self.addEventListener('install', (event) => {
  // The first visit has just fetched these: the server's ETags make each a bodiless 304.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('glimmoto-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page itself, whatever its address says after the "?" (?events, ?seed=N...).
  const wanted = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : request;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(wanted, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
