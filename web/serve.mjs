// Serves a folder of static files on 127.0.0.1, as any static web host would:
//   node serve.mjs FOLDER [PORT]   (PORT 0, the default, takes a free one)
// Prints the page's address once it listens.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.woff2': 'font/woff2',
};

// The file under the folder that a request path names; nothing outside the folder.
function fileFor(folder, url) {
  const path = decodeURIComponent(new URL(url, 'http://host').pathname);
  const file = normalize(join(folder, path.endsWith('/') ? path + 'index.html' : path));
  return file.startsWith(folder + sep) ? file : null;
}

export function servePage(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const file = fileFor(root, request.url);
    const type = file && kTypes[extname(file)];
    try {
      if (!type || (request.method !== 'GET' && request.method !== 'HEAD')) throw new Error();
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
  return new Promise((done) => {
    server.listen(port, '127.0.0.1', () => {
      done({ server, address: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const { address } = await servePage(folder, Number(port ?? 0));
  console.log(`The page is at ${address} (Ctrl+C stops the server)`);
}
