// A new release copied over an old one reaches a visitor who comes back, by the second visit
// after the copy, behind each static server a host may run. Each visit asks for the service
// worker; the browser's request is conditional, answered from the server's validators (a date,
// nginx's date and size, serve.mjs's hash), so the worker, which keeps its size from build to
// build, is seen to have changed only where its date or its bytes tell.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import {
  copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, utimesSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { describeEngines } from './browser.mjs';
import { kPageFolder, pageFixture } from './page_fixture.mjs';
import { kStaticServers } from './static_servers.mjs';

const kWeb = join(dirname(fileURLToPath(import.meta.url)), '..');
// Generous: a new worker loads every file of the page, and the machine is shared.
const kUpdateMilliseconds = 30_000;
const kDay = 86_400_000;

function cacheName(folder) {
  return /const kCache = '([^']+)'/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1];
}

function heading(folder) {
  return /<h1[^>]*>([^<]*)<\/h1>/.exec(readFileSync(join(folder, 'index.html'), 'utf8'))[1];
}

// Every file of the folder dated as a release dated by its commit is.
function dateFiles(folder, date) {
  for (const name of readdirSync(folder)) utimesSync(join(folder, name), date, date);
}

// The worker of a release remade as the build makes it, over the files the built one lists.
function remakeWorker(folder) {
  const listed = /const kFiles = \[([^\]]*)\]/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1];
  const files = [...listed.matchAll(/'([^']+)'/g)].map((match) => match[1])
    .filter((file) => file !== './');
  const made = spawnSync('cmake', [`-DTEMPLATE=${join(kWeb, 'service_worker.js')}`,
    `-DOUTPUT=${join(folder, 'sw.js')}`, `-DFOLDER=${folder}`, `-DFILES=${files.join(',')}`,
    '-P', join(kWeb, 'service_worker.cmake')], { encoding: 'utf8' });
  assert.equal(made.status, 0, `the worker could not be made: ${made.stderr}`);
}

// Release A as built, and release B a day later with its heading changed.
function makeReleases(parent) {
  const a = join(parent, 'A');
  const b = join(parent, 'B');
  for (const folder of [a, b]) {
    mkdirSync(folder);
    for (const name of readdirSync(kPageFolder)) {
      copyFileSync(join(kPageFolder, name), join(folder, name));
    }
  }
  const html = readFileSync(join(b, 'index.html'), 'utf8');
  const changed = html.replace(/(<h1[^>]*>[^<]*)<\/h1>/, '$1 (B)</h1>');
  assert.notEqual(changed, html, 'index.html has a heading to change');
  writeFileSync(join(b, 'index.html'), changed);
  remakeWorker(b);
  const date = new Date(Math.floor((Date.now() - 2 * kDay) / 1000) * 1000);
  dateFiles(a, date);
  dateFiles(b, new Date(date.getTime() + kDay));
  return { a, b };
}

// The release's files copied over the site's with their dates, as rsync -t or tar x does.
function deploy(release, site) {
  for (const name of readdirSync(release)) {
    const { mtime } = statSync(join(release, name));
    copyFileSync(join(release, name), join(site, name));
    utimesSync(join(site, name), mtime, mtime);
  }
}

// Runs in the page: the names of the page's caches once a worker has taken the page over,
// else nothing (a worker that is still installing has made its cache already).
async function workerCaches() {
  if (navigator.serviceWorker.controller?.state !== 'activated') return '';
  return (await caches.keys()).filter((name) => name.startsWith('zemparoline-')).join();
}

// Runs in the page: the update check of the visit over (the checks of a worker run one after
// the other), so that the release copied next is not seen before the next visit.
async function updateCheckDone() {
  await (await navigator.serviceWorker.ready).update();
}

// Runs in the page: what a visitor's browser keeps of the site, gone.
async function forgetSite() {
  for (const registration of await navigator.serviceWorker.getRegistrations()) {
    await registration.unregister();
  }
  for (const name of await caches.keys()) await caches.delete(name);
}

describeEngines('a release copied over another', {}, (engine) => {
  const fixture = pageFixture(engine);
  let parent;
  let releases;
  before(() => {
    parent = mkdtempSync(join(tmpdir(), 'zemparoline-releases-'));
    releases = makeReleases(parent);
  });
  after(() => {
    if (parent) rmSync(parent, { recursive: true, force: true });
  });

  test('the releases differ in a heading and the worker\'s cache, not in the worker\'s size',
    () => {
      const { a, b } = releases;
      assert.equal(heading(b), `${heading(a)} (B)`);
      assert.notEqual(cacheName(b), cacheName(a));
      assert.equal(statSync(join(b, 'sw.js')).size, statSync(join(a, 'sw.js')).size);
    });

  for (const server of kStaticServers) {
    const missing = server.missing();
    if (missing) console.log(`# behind ${server.name} in ${engine}: SKIPPED, ${missing}`);
    test(`reaches the visitor by the second visit after it, behind ${server.name}`,
      { skip: missing ?? false }, async () => {
        const { a, b } = releases;
        // A folder of its own on the site, under a name never used before: nothing that the
        // engine keeps of another test's site is at the same address.
        const root = mkdtempSync(join(parent, 'site-'));
        const token = randomUUID();
        const site = join(root, token);
        mkdirSync(site);
        deploy(a, site);
        const { address, stop } = await server.start(root);
        let screen;
        try {
          screen = await fixture.browser.open({ address: `${address}${token}/` });
          await screen.waitForPanel();
          await screen.waitFor('release A\'s worker in charge',
            async () => await screen.evaluate(workerCaches) === cacheName(a), kUpdateMilliseconds);
          await screen.evaluate(updateCheckDone);

          deploy(b, site);
          await screen.visit();
          await screen.waitFor('release B\'s worker, asked for at the first visit',
            async () => await screen.evaluate(workerCaches) === cacheName(b), kUpdateMilliseconds);
          await screen.visit();
          await screen.waitFor('release B at the second visit', async () =>
            await screen.evaluate(() => document.querySelector('h1')?.textContent) ===
              heading(b));
          await screen.waitForPanel();
        } finally {
          await screen?.evaluate(forgetSite).catch(() => {});
          await screen?.close();
          await stop();
        }
      });
  }
});
