// Serves a folder of static files on 127.0.0.1, as any static web host would:
//   node serve.mjs FOLDER [PORT]   (PORT 0, the default, takes a free one)
// Prints the page's address once it listens. Each answer carries an ETag of the file's bytes
// and a Last-Modified date, so a browser that has the file gets 304 and no body; text is
// compressed with br or gzip when the browser accepts it.
import { createHash } from 'node:crypto';
import { realpathSync } from 'node:fs';
import { open, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants as zlib, gzip } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
};
const kOtherType = 'application/octet-stream';

// Already compressed formats gain nothing from another round.
const kCompressible = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.txt',
  '.svg', '.ico', '.wasm', '.ttf', '.otf']);

// The encodings the server makes, best first, and how.
const kEncodings = [
  ['br', promisify(brotliCompress), {
    params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_MODE]: zlib.BROTLI_MODE_GENERIC },
  }],
  ['gzip', promisify(gzip), { level: 9 }],
];

export function typeOf(file) {
  return kTypes[extname(file).toLowerCase()] ?? kOtherType;
}

// The file under the folder that a request path names, or null for a path outside it; throws
// URIError for a path that is not valid percent-encoding.
export function fileFor(folder, url) {
  const path = decodeURIComponent(new URL(url, 'http://host').pathname);
  if (path.includes('\0')) throw new URIError('a NUL in the path');
  const file = normalize(join(folder, path.endsWith('/') ? `${path}index.html` : path));
  return file.startsWith(folder + sep) ? file : null;
}

// The encodings of an Accept-Encoding header with a q above zero.
function acceptedEncodings(header = '') {
  const accepted = new Set();
  for (const item of header.split(',')) {
    const [name, ...parameters] = item.trim().toLowerCase().split(';');
    const q = parameters.map((parameter) => parameter.trim())
      .find((parameter) => parameter.startsWith('q='));
    if (name && (q === undefined || Number(q.slice(2)) > 0)) accepted.add(name);
  }
  return accepted;
}

// The tag of a file's content: without the weak mark and the encoding, which both name the
// same file.
function contentTag(tag) {
  return tag.trim().replace(/^W\//, '').replace(/-(?:br|gzip)"$/, '"');
}

// The ETag of a file's bytes.
export function tagOf(bytes) {
  return `"${createHash('sha256').update(bytes).digest('base64url').slice(0, 22)}"`;
}

// Whether an If-None-Match header names the tag (a weak comparison, as for GET).
export function matchesTag(header, tag) {
  return header.split(',').some((value) => value.trim() === '*' ||
    contentTag(value) === contentTag(tag));
}

// The files' tags and compressed forms, kept per content (brotli's best compression takes a
// while for the module: once per content). Each request reads and hashes the file: a file
// replaced by one of the same size and dates, as a copy that keeps dates makes it, differs only
// in its bytes, and even its inode's change time may not move within one tick of the clock.
// The page's files are small, so this costs a fraction of a millisecond.
export class FileCache {
  #entries = new Map();

  async get(file) {
    let handle;
    try {
      handle = await open(file);
    } catch (error) {
      if (error.code === 'EISDIR') return { directory: true };
      throw error;
    }
    try {
      // The date and the bytes of one and the same file, even while it is being replaced.
      const info = await handle.stat();
      if (info.isDirectory()) return { directory: true };
      const body = await handle.readFile();
      const tag = tagOf(body);
      let entry = this.#entries.get(file);
      if (entry?.tag !== tag) {
        entry = { tag, body, encoded: new Map() };
        this.#entries.set(file, entry);
      }
      return { ...entry, modified: info.mtime };
    } finally {
      await handle.close();
    }
  }

  static async encoded(entry, name, encode, options) {
    if (!entry.encoded.has(name)) entry.encoded.set(name, encode(entry.body, options));
    return entry.encoded.get(name);
  }
}

function answer(response, status, text, headers = {}) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  response.end(text === undefined ? undefined : `${text}\n`);
}

// The handler of every request for the files of one folder; handlers may share a cache.
export function pageHandler(folder, { cache = new FileCache() } = {}) {
  const root = resolve(folder);
  return async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      answer(response, 405, 'method not allowed', { Allow: 'GET, HEAD' });
      return;
    }
    let file;
    try {
      file = fileFor(root, request.url);
    } catch (error) {
      if (!(error instanceof URIError)) throw error;
      answer(response, 400, 'bad request: the address is not valid');
      return;
    }
    if (!file) {
      answer(response, 404, 'not found');
      return;
    }
    let entry;
    try {
      entry = await cache.get(file);
    } catch (error) {
      if (error.code === 'ENOENT' || error.code === 'ENOTDIR') answer(response, 404, 'not found');
      else answer(response, 500, 'the file cannot be read');
      return;
    }
    if (entry.directory) {
      const { pathname, search } = new URL(request.url, 'http://host');
      answer(response, 301, undefined, { Location: `${pathname}/${search}` });
      return;
    }
    await send(request, response, file, entry);
  };
}

async function send(request, response, file, entry) {
  const extension = extname(file).toLowerCase();
  const accepted = acceptedEncodings(request.headers['accept-encoding']);
  const encoding = kCompressible.has(extension) && entry.body.length > 0 ?
    kEncodings.find(([name]) => accepted.has(name)) : undefined;
  const headers = {
    'Content-Type': typeOf(file),
    'Cache-Control': 'no-cache',
    'Last-Modified': entry.modified.toUTCString(),
    'X-Content-Type-Options': 'nosniff',
    Vary: 'Accept-Encoding',
    ETag: encoding ? entry.tag.replace(/"$/, `-${encoding[0]}"`) : entry.tag,
  };
  const inm = request.headers['if-none-match'];
  const ims = Date.parse(request.headers['if-modified-since'] ?? '');
  // If-None-Match, where sent, decides alone.
  const unchanged = inm !== undefined ? matchesTag(inm, entry.tag) :
    Math.floor(entry.modified.getTime() / 1000) <= Math.floor(ims / 1000);
  if (unchanged) {
    response.writeHead(304, headers);
    response.end();
    return;
  }
  const body = encoding ? await FileCache.encoded(entry, ...encoding) : entry.body;
  if (encoding) headers['Content-Encoding'] = encoding[0];
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

// Listens on the host and port (0: a free one). Rejects with the listen error, such as
// EADDRINUSE.
export function servePage(folder, { port = 0, host = '127.0.0.1' } = {}) {
  const handle = pageHandler(folder);
  const server = createServer((request, response) => {
    handle(request, response).catch(() => {
      if (!response.headersSent) answer(response, 500, 'internal error');
      else response.destroy();
    });
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      server.off('error', fail);
      done({ server, address: `http://${host}:${server.address().port}/` });
    });
  });
}

// The one-line message for a failure to start.
export function startFailure(error, port) {
  switch (error.code) {
    case 'EADDRINUSE': return `serve.mjs: port ${port} in use; choose another, or 0 for a free one`;
    case 'EACCES': return `serve.mjs: port ${port} is not allowed for this user`;
    default: return `serve.mjs: cannot listen on port ${port}: ${error.message}`;
  }
}

async function main(argv) {
  const [folder, portText = '0'] = argv;
  const port = Number(portText);
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    return 2;
  }
  try {
    if (!(await stat(folder)).isDirectory()) throw new Error();
  } catch {
    console.error(`serve.mjs: ${folder} is not a folder`);
    return 2;
  }
  try {
    const { address } = await servePage(folder, { port });
    console.log(`The page is at ${address} (Ctrl+C stops the server)`);
    return undefined;
  } catch (error) {
    console.error(startFailure(error, port));
    return 1;
  }
}

// Run as a program, from whatever path (the module's address is percent-encoded, the argument
// is not).
function isMain() {
  try {
    return realpathSync(process.argv[1]) === fileURLToPath(import.meta.url);
  } catch {
    return false;
  }
}

if (isMain()) {
  const status = await main(process.argv.slice(2));
  if (status !== undefined) process.exitCode = status;
}
