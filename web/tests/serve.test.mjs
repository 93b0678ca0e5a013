// The page's server: types, bad addresses, caching by tag and date, compression, and the
// program's start from any folder and its one line for a busy port. No browser.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request as httpRequest, createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { servePage } from '../serve.mjs';

const kServer = join(dirname(fileURLToPath(import.meta.url)), '..', 'serve.mjs');

const kFiles = {
  'index.html': ['<!doctype html><title>t</title>'.repeat(20), 'text/html; charset=utf-8'],
  'zemparoline.js': ['export const x = 1;\n'.repeat(50), 'text/javascript; charset=utf-8'],
  'module.mjs': ['export {};\n', 'text/javascript; charset=utf-8'],
  'page.css': ['body { margin: 0 }\n', 'text/css; charset=utf-8'],
  'zemparoline.wasm': [Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), 'application/wasm'],
  'manifest.webmanifest': ['{"name":"Zemparoline"}', 'application/manifest+json; charset=utf-8'],
  'icon.svg': ['<svg xmlns="http://www.w3.org/2000/svg"/>', 'image/svg+xml'],
  'icon.png': [Buffer.from('89504e470d0a1a0a', 'hex'), 'image/png'],
  'console.woff2': [Buffer.from('wOF2 font bytes'), 'font/woff2'],
  'console.ttf': [Buffer.from('ttf font bytes'), 'font/ttf'],
  'notes.bin': [Buffer.from([1, 2, 3]), 'application/octet-stream'],
};

function makeFolder(parent) {
  const folder = join(parent, 'a page folder');
  mkdirSync(join(folder, 'sub'), { recursive: true });
  for (const [name, [body]] of Object.entries(kFiles)) writeFileSync(join(folder, name), body);
  writeFileSync(join(folder, 'sub', 'index.html'), 'sub');
  return folder;
}

// One request, its body as the server sent it (no decompression).
function get(address, path, { method = 'GET', headers = {} } = {}) {
  return new Promise((done, fail) => {
    const url = new URL(address);
    const request = httpRequest({ host: url.hostname, port: url.port, path, method, headers },
      (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => done({ status: response.statusCode, headers: response.headers,
          body: Buffer.concat(chunks) }));
      });
    request.on('error', fail);
    request.end();
  });
}

// The tag of an answer without the encoding's mark.
function contentTagOf(answer) {
  return answer.headers.etag.replace(/-(?:br|gzip)"$/, '"');
}

describe('the server', () => {
  let parent;
  let folder;
  let server;
  let address;
  before(async () => {
    parent = mkdtempSync(join(tmpdir(), 'zemparoline-serve-'));
    folder = makeFolder(parent);
    ({ server, address } = await servePage(folder));
  });
  after(() => {
    server?.close();
    if (parent) rmSync(parent, { recursive: true, force: true });
  });

  test('sends each file with its type, and / as index.html', async () => {
    for (const [name, [body, type]] of Object.entries(kFiles)) {
      const answer = await get(address, `/${name}`);
      assert.equal(answer.status, 200, name);
      assert.equal(answer.headers['content-type'], type, name);
      assert.deepEqual(answer.body, Buffer.from(body), name);
    }
    const root = await get(address, '/');
    assert.equal(root.headers['content-type'], 'text/html; charset=utf-8');
    assert.equal(root.body.toString(), kFiles['index.html'][0]);
  });

  test('answers 400 to a malformed address and goes on serving', async () => {
    for (const path of ['/%E0%A4%A', '/%', '/%ZZ', '/a%00b']) {
      const answer = await get(address, path);
      assert.equal(answer.status, 400, path);
      assert.match(answer.body.toString(), /bad request/);
    }
    assert.equal((await get(address, '/index.html')).status, 200);
  });

  test('keeps to its folder, and says what is missing or not allowed', async () => {
    const cases = [
      ['/../serve.test.mjs', 404], ['/%2e%2e/%2e%2e/etc/passwd', 404], ['/..%2f..%2fetc', 404],
      ['/missing.wasm', 404], ['/index.html/x', 404], ['/sub', 301],
    ];
    for (const [path, status] of cases) {
      assert.equal((await get(address, path)).status, status, path);
    }
    assert.equal((await get(address, '/sub?v=1')).headers.location, '/sub/?v=1');
    assert.equal((await get(address, '/sub/')).body.toString(), 'sub');
    const post = await get(address, '/index.html', { method: 'POST' });
    assert.equal(post.status, 405);
    assert.equal(post.headers.allow, 'GET, HEAD');
    const head = await get(address, '/zemparoline.js', { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    assert.equal(Number(head.headers['content-length']), kFiles['zemparoline.js'][0].length);
  });

  test('sends a tag and a date, 304 for a copy the browser has, 200 once the file changed',
    async () => {
      const first = await get(address, '/page.css');
      const tag = first.headers.etag;
      assert.match(tag, /^"[^"]+"$/);
      assert.equal(first.headers['cache-control'], 'no-cache');
      const modified = first.headers['last-modified'];
      assert.ok(Date.parse(modified) > 0);

      const cases = [
        [{ 'If-None-Match': tag }, 304],
        [{ 'If-None-Match': `W/${tag}` }, 304],
        [{ 'If-None-Match': `"other", ${tag}` }, 304],
        [{ 'If-None-Match': '"other"' }, 200],
        // A tag that does not match wins over a date that would.
        [{ 'If-None-Match': '"other"', 'If-Modified-Since': modified }, 200],
        [{ 'If-Modified-Since': modified }, 304],
        [{ 'If-Modified-Since': new Date(Date.parse(modified) - 5000).toUTCString() }, 200],
        [{ 'If-Modified-Since': 'not a date' }, 200],
      ];
      for (const [headers, status] of cases) {
        const answer = await get(address, '/page.css', { headers });
        assert.equal(answer.status, status, JSON.stringify(headers));
        if (status === 304) assert.equal(answer.body.length, 0);
      }

      writeFileSync(join(folder, 'page.css'), 'body { margin: 1px }\n');
      const later = new Date(Date.now() + 10_000);
      utimesSync(join(folder, 'page.css'), later, later);
      const changed = await get(address, '/page.css', { headers: { 'If-None-Match': tag } });
      assert.equal(changed.status, 200);
      assert.notEqual(changed.headers.etag, tag);
      assert.equal(changed.body.toString(), 'body { margin: 1px }\n');
    });

  test('sends the new bytes of a file replaced by one of the same size and dates', async () => {
    // As a copy that keeps the files' dates does (cp -p, rsync -t, tar x).
    const file = join(folder, 'replaced.js');
    const date = new Date('2026-01-02T03:04:05Z');
    const replace = (body) => {
      writeFileSync(file, body);
      utimesSync(file, date, date);
    };
    replace('export const release = "A";\n');
    const first = await get(address, '/replaced.js', { headers: { 'Accept-Encoding': 'br' } });
    assert.equal(first.headers['last-modified'], date.toUTCString());
    replace('export const release = "B";\n');
    for (const accept of ['br', '']) {
      const answer = await get(address, '/replaced.js',
        { headers: { 'Accept-Encoding': accept, 'If-None-Match': first.headers.etag } });
      assert.equal(answer.status, 200, accept);
      assert.notEqual(contentTagOf(answer), contentTagOf(first), accept);
      const decode = accept ? brotliDecompressSync : (body) => body;
      assert.equal(decode(answer.body).toString(), 'export const release = "B";\n', accept);
    }
    // A browser that has only the date has nothing to tell the two apart by.
    const byDate = await get(address, '/replaced.js',
      { headers: { 'If-Modified-Since': date.toUTCString() } });
    assert.equal(byDate.status, 304);
  });

  test('compresses with br or gzip as the browser accepts, and leaves images as they are',
    async () => {
      const script = kFiles['zemparoline.js'][0];
      const cases = [
        ['gzip, deflate, br', 'br'], ['br;q=1.0, gzip;q=0.8', 'br'], ['gzip', 'gzip'],
        ['br;q=0, gzip', 'gzip'], ['GZIP', 'gzip'], ['deflate', undefined], ['', undefined],
        ['br;q=0, gzip;q=0', undefined],
      ];
      const tags = new Set();
      for (const [accept, encoding] of cases) {
        const answer = await get(address, '/zemparoline.js',
          { headers: { 'Accept-Encoding': accept } });
        assert.equal(answer.headers['content-encoding'], encoding, accept);
        assert.equal(answer.headers.vary, 'Accept-Encoding');
        const decode = { br: brotliDecompressSync, gzip: gunzipSync }[encoding] ?? ((body) => body);
        assert.equal(decode(answer.body).toString(), script, accept);
        assert.equal(Number(answer.headers['content-length']), answer.body.length);
        tags.add(answer.headers.etag);
        // The tag of any encoding names the same file.
        const again = await get(address, '/zemparoline.js',
          { headers: { 'Accept-Encoding': 'br', 'If-None-Match': answer.headers.etag } });
        assert.equal(again.status, 304, accept);
      }
      assert.equal(tags.size, 3, 'one tag per encoding');
      const wasm = await get(address, '/zemparoline.wasm',
        { headers: { 'Accept-Encoding': 'br' } });
      assert.equal(wasm.headers['content-encoding'], 'br');
      for (const name of ['icon.png', 'console.woff2']) {
        const image = await get(address, `/${name}`,
          { headers: { 'Accept-Encoding': 'br, gzip' } });
        assert.equal(image.headers['content-encoding'], undefined, name);
      }
    });
});

// Runs the server program; resolves with its first line on standard output, or its end.
function runServer(script, args) {
  const child = spawn(process.execPath, [script, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const ended = new Promise((done) => {
    child.on('exit', (status) => done({ status, output, errors }));
  });
  const firstLine = new Promise((done) => {
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes('\n')) done(output);
    });
  });
  return { child, ended, firstLine: Promise.race([firstLine, ended.then(() => null)]) };
}

describe('the server program', () => {
  let parent;
  before(() => {
    parent = mkdtempSync(join(tmpdir(), 'zemparoline-serve-program-'));
  });
  after(() => {
    if (parent) rmSync(parent, { recursive: true, force: true });
  });

  test('starts from a folder with a space in its path and serves a folder with one', async () => {
    const home = join(parent, 'a folder with spaces');
    mkdirSync(home);
    copyFileSync(kServer, join(home, 'serve.mjs'));
    const folder = makeFolder(home);
    const { child, ended, firstLine } = runServer(join(home, 'serve.mjs'), [folder, '0']);
    try {
      const line = await firstLine;
      if (!line) assert.fail(`the server ended: ${JSON.stringify(await ended)}`);
      const address = line.match(/http:\/\/127\.0\.0\.1:\d+\//)?.[0];
      assert.ok(address, line);
      assert.equal((await get(address, '/')).body.toString(), kFiles['index.html'][0]);
    } finally {
      child.kill();
      await ended;
    }
  });

  test('says in one line that the port is in use, and ends with status 1', async () => {
    const busy = createServer();
    await new Promise((done) => busy.listen(0, '127.0.0.1', done));
    try {
      const port = busy.address().port;
      const { status, output, errors } = await runServer(kServer, [makeFolder(parent), `${port}`])
        .ended;
      assert.equal(status, 1);
      assert.equal(output, '');
      assert.equal(errors, `serve.mjs: port ${port} in use; choose another, or 0 for a free one\n`);
    } finally {
      busy.close();
    }
  });

  test('refuses a folder that is not there, and a port that is not a number', async () => {
    for (const args of [[join(parent, 'nowhere')], [parent, 'eighty'], [parent, '70000'], []]) {
      const { status, errors } = await runServer(kServer, args).ended;
      assert.equal(status, 2, args.join(' '));
      assert.equal(errors.split('\n').length, 2, errors);
    }
  });
});
