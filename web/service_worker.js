// Keeps the page's files, so that it opens offline after the first visit. The build names the
// cache after the files' contents: new files make a new cache, and the old one goes.
const kCache = 'zemparoline-@PAGE_HASH@';
const kFiles = [@PAGE_FILES@];

// Of the two modules, the one this engine runs: the page picks it by the same test, whose
// bytes the build copies from the page's script.
const kSimdProbe = new Uint8Array([@SIMD_PROBE@]);
const kUnusedModule = WebAssembly.validate(kSimdProbe) ? 'zemparoline-nosimd.wasm' :
  'zemparoline.wasm';

self.addEventListener('install', (event) => {
  // Past the browser's own copies, which a host may let it keep for a while: otherwise the new
  // cache could keep the old files until the next build.
  const files = kFiles.filter((file) => file !== kUnusedModule)
    .map((file) => new Request(file, { cache: 'reload' }));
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
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached ?? fetch(event.request)));
});
