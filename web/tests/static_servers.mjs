// The static servers a host may put the page behind, each run as its own program on 127.0.0.1
// on a free port, for the tests of what a visitor gets from them.
//
// kStaticServers  [{ name, missing(), start(folder) }]: missing() is why the server cannot run
//   here, or null; start(folder) resolves with { address, stop() } once the server answers,
//   address ending in a slash; stop() ends it and resolves once it has ended.
//
// The servers: web/serve.mjs; Python's http.server, which sends Last-Modified and no ETag;
// Debian's nginx (nginx-light), whose ETag is the file's date and size, with a configuration
// of its own in a temporary folder (no root, no system service).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { endsWithTheTests, freePort, listeningPorts, onPath } from './engines.mjs';

const kServeMjs = join(dirname(fileURLToPath(import.meta.url)), '..', 'serve.mjs');
// Generous: the machine is shared.
const kStartMilliseconds = 30_000;

// A child and its end: resolves with a text that says how it ended.
function ending(child) {
  return new Promise((done) => {
    child.once('error', (error) => done(`could not start: ${error.message}`));
    child.once('exit', (status, signal) =>
      done(signal ? `ended by ${signal}` : `ended with status ${status}`));
  });
}

function stopper(child, ended) {
  return async () => {
    child.kill();
    await ended;
  };
}

// A program that prints its address on standard output once it listens: resolves with the
// address that `pattern` finds there.
async function startPrinting(name, command, args, pattern) {
  const child = endsWithTheTests(spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] }));
  const ended = ending(child);
  let output = '';
  let errors = '';
  // Both are read to the end, so that the server never waits on a full pipe.
  child.stderr.on('data', (chunk) => { errors = (errors + chunk).slice(-4000); });
  const address = new Promise((done) => {
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const found = pattern.exec(output);
      if (found) done(found[1]);
    });
  });
  let timer;
  const late = new Promise((done) => { timer = setTimeout(done, kStartMilliseconds); });
  const first = await Promise.race([address, ended.then((how) => ({ how })),
    late.then(() => ({ how: 'did not say where it listens' }))]);
  clearTimeout(timer);
  if (typeof first === 'string') return { address: first, stop: stopper(child, ended) };
  child.kill();
  throw new Error(`${name} ${first.how}: ${output}${errors}`);
}

function startServeMjs(folder) {
  return startPrinting('serve.mjs', process.execPath, [kServeMjs, folder, '0'],
    /(http:\/\/127\.0\.0\.1:\d+\/)/);
}

const python = () => onPath(['python3']);

function startPython(folder) {
  return startPrinting('python3 -m http.server', python(),
    ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
    /Serving HTTP on 127\.0\.0\.1 port (\d+)/).then(({ address, stop }) =>
    ({ address: `http://127.0.0.1:${address}/`, stop }));
}

const nginx = () => onPath(['nginx']) ?? ['/usr/sbin/nginx'].find(existsSync) ?? null;

// One process that stays in the foreground and writes only under its own folder. Debian's
// mime.types has no .mjs, which the page's modules need as JavaScript.
function nginxConfig(work, folder, port) {
  return `daemon off;
master_process off;
pid ${work}/nginx.pid;
error_log ${work}/error.log;
events { worker_connections 64; }
http {
  include /etc/nginx/mime.types;
  types { text/javascript mjs; }
  default_type application/octet-stream;
  access_log off;
  client_body_temp_path ${work}/body;
  proxy_temp_path ${work}/proxy;
  fastcgi_temp_path ${work}/fastcgi;
  uwsgi_temp_path ${work}/uwsgi;
  scgi_temp_path ${work}/scgi;
  server {
    listen 127.0.0.1:${port};
    root ${folder};
  }
}
`;
}

// Whether the process listens on the port; where the system cannot say whose it is, whether
// anything answers there.
async function listensOn(pid, port) {
  const ports = listeningPorts(pid);
  if (ports) return ports.has(port);
  try {
    await fetch(`http://127.0.0.1:${port}/`);
    return true;
  } catch {
    return false;
  }
}

// nginx takes the port from its configuration: a free port is picked, which another process
// may take first; then nginx ends or another answers, and it starts again on another port.
async function startNginx(folder) {
  const work = mkdtempSync(join(tmpdir(), 'zemparoline-nginx-'));
  const removeWork = () => rmSync(work, { recursive: true, force: true });
  try {
    for (let attempt = 1; ; ++attempt) {
      const port = await freePort();
      writeFileSync(join(work, 'nginx.conf'), nginxConfig(work, folder, port));
      const child = endsWithTheTests(spawn(nginx(),
        ['-p', work, '-c', join(work, 'nginx.conf'), '-e', join(work, 'error.log')],
        { stdio: 'ignore' }));
      const ended = ending(child);
      let how = null;
      ended.then((text) => { how = text; });
      const end = Date.now() + kStartMilliseconds;
      let listening = false;
      while (!how && !(listening = await listensOn(child.pid, port)) && Date.now() < end) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      if (!how && listening) {
        const stop = stopper(child, ended);
        return {
          address: `http://127.0.0.1:${port}/`,
          stop: () => stop().finally(removeWork),
        };
      }
      child.kill();
      await ended;
      const log = existsSync(join(work, 'error.log')) ?
        readFileSync(join(work, 'error.log'), 'utf8') : '';
      if (attempt === 5 || !log.includes('Address already in use')) {
        throw new Error(`nginx ${how ?? 'did not listen'} on port ${port}: ${log}`);
      }
    }
  } catch (error) {
    removeWork();
    throw error;
  }
}

export const kStaticServers = [
  { name: 'serve.mjs', missing: () => null, start: startServeMjs },
  {
    name: 'python3 -m http.server',
    missing: () => (python() ? null : 'python3 is not on PATH (Debian: python3)'),
    start: startPython,
  },
  {
    name: 'nginx',
    missing: () => (nginx() ? null : 'nginx is not on PATH nor in /usr/sbin (Debian: nginx-light)'),
    start: startNginx,
  },
];
