// The server of one opened page in the browser tests: the page's folder as web/serve.mjs serves
// it, with the harness's script first in every HTML file (so a page with a Content-Security-
// Policy must allow inline scripts in its tests), routes that answer in place of files
// (a missing module, a wrong type), and an offline switch that drops every connection.
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, resolve } from 'node:path';

import { fileFor, matchesTag, pageHandler, tagOf, typeOf } from '../serve.mjs';

// The harness's script before anything of the page's own, in the head where there is one. It is
// inline, so that a copy of the page that a service worker keeps has it too.
function withInitScript(html, script) {
  const tag = `<script>${script.replaceAll('</', '<\\/')}</script>`;
  const head = html.match(/<head[^>]*>/i);
  if (head) return html.replace(head[0], `${head[0]}${tag}`);
  const doctype = html.match(/<!doctype[^>]*>/i);
  return doctype ? html.replace(doctype[0], `${doctype[0]}${tag}`) : tag + html;
}

function send(response, status, type, body, headers = {}) {
  response.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-cache', ...headers });
  response.end(body);
}

// Starts it on a free port, sharing the cache of compressed files if given. `routes` maps a
// path to { status, type, body, headers }: a missing body is the file's own, a missing type the
// file's own; headers are sent besides (a host's Cache-Control). Resolves with { address,
// answers() (each answer sent so far: { path, status }), route(path, answer),
// setOffline(offline), close() }.
export async function startHarnessServer(pageFolder, { initScript, routes = {}, cache }) {
  const folder = resolve(pageFolder);
  const files = pageHandler(folder, { cache });
  const routeTable = new Map(Object.entries(routes));
  const sockets = new Set();
  let offline = false;

  async function handle(request, response) {
    const path = new URL(request.url, 'http://host').pathname;
    let file = null;
    try {
      file = fileFor(folder, request.url);
    } catch {
      // a malformed address: the page's own server answers it
    }
    const route = routeTable.get(path);
    if (route) {
      const body = route.body ?? (file ? await readFile(file) : '');
      send(response, route.status ?? 200, route.type ?? (file ? typeOf(file) : 'text/plain'),
        body, route.headers);
      return;
    }
    if (file && extname(file) === '.html' && request.method === 'GET') {
      try {
        const html = withInitScript(await readFile(file, 'utf8'), initScript);
        // Tagged as the page's own server tags it, so that a browser that has it gets 304.
        const tag = tagOf(html);
        const unchanged = matchesTag(request.headers['if-none-match'] ?? '', tag);
        send(response, unchanged ? 304 : 200, typeOf(file), unchanged ? undefined : html,
          { ETag: tag });
        return;
      } catch {
        // not there: as the page's own server answers
      }
    }
    await files(request, response);
  }

  const answers = [];
  const server = createServer((request, response) => {
    if (offline) {
      request.socket.destroy();
      return;
    }
    response.on('finish', () => {
      answers.push({ path: new URL(request.url, 'http://host').pathname,
        status: response.statusCode });
    });
    handle(request, response).catch((error) => {
      if (!response.headersSent) send(response, 500, 'text/plain', String(error));
    });
  });
  server.on('connection', (socket) => {
    if (offline) {
      socket.destroy();
      return;
    }
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', done);
  });
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    answers: () => [...answers],
    route(path, answer) {
      if (answer) routeTable.set(path, answer);
      else routeTable.delete(path);
    },
    setOffline(value) {
      offline = value;
      if (offline) for (const socket of sockets) socket.destroy();
    },
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((done) => server.close(() => done()));
    },
  };
}
