// Keeps the page's files, so that it opens offline after the first visit. The build names the
// cache after the files' contents: new files make a new cache, and the old one goes.
const kCache = 'zemparoline-@PAGE_HASH@';
const kFiles = [@PAGE_FILES@];

// Of the two modules, the one this engine runs: the page picks it by the same test, whose
// bytes the build copies from the page's script.
const kSimdProbe = new Uint8Array([@SIMD_PROBE@]);
const kUnusedModule = WebAssembly.validate(kSimdProbe) ? 'zemparoline-nosimd.wasm' :
  'zemparoline.wasm';

// The page is kept once, under the folder's address: index.html is its other name.
const kPage = './';
const kPageNames = new Set([new URL(kPage, location).href, new URL('index.html', location).href]);

self.addEventListener('install', (event) => {
  // Each file is asked of the server again, past the browser's own copies, which a host may let
  // it keep for a while (the new cache could keep the old files until the next build): but
  // conditionally, so that a file the page has just fetched costs a 304 and no body.
  const files = kFiles.filter((file) => file !== kUnusedModule && file !== 'index.html')
    .map((file) => new Request(file, { cache: 'no-cache' }));
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(files))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('zemparoline-') &&
      name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache, everything else from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const kept = kPageNames.has(url.origin + url.pathname) ? kPage : event.request;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(kept, { ignoreSearch: true }))
    .then((cached) => cached ?? fetch(event.request)));
});
