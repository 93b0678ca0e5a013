// The page when it cannot run, and when the network is gone: a clear message in Croatian and
// the button again; a module sent under the wrong type still runs; offline after the first
// visit, and new files at the next visit.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { describeEngines } from './browser.mjs';
import { kChain, kPageFolder, kTimeLine, pageFixture } from './page_fixture.mjs';

// A module that instantiates and traps as soon as the program starts.
const kTrappingModule = Buffer.from([0, 97, 115, 109, 1, 0, 0, 0, 1, 8, 2, 96, 0, 1, 127,
  96, 0, 0, 3, 3, 2, 0, 1, 5, 3, 1, 0, 1, 7, 51, 4, 6, 109, 101, 109, 111, 114, 121, 2, 0, 11,
  115, 117, 115, 112, 101, 110, 100, 82, 111, 111, 109, 0, 0, 15, 115, 117, 115, 112, 101, 110,
  100, 82, 111, 111, 109, 83, 105, 122, 101, 0, 0, 6, 95, 115, 116, 97, 114, 116, 0, 1, 10, 10,
  2, 4, 0, 65, 0, 11, 3, 0, 0, 11]);

// Each page is opened from a server of its own (a fresh origin, without a service worker), whose
// answers a test may change.
describeEngines('the page when things go wrong', { timeout: 180_000 }, (engine) => {
  const fixture = pageFixture(engine);
  const open = (options) => fixture.browser.open(options);

  const modules = (answer) => ({ '/zemparoline.wasm': answer,
    '/zemparoline-nosimd.wasm': answer });

  async function expectFailure(screen, message) {
    await screen.waitForRunState('failed');
    const failure = await screen.evaluate(() => {
      const element = document.getElementById('failure');
      return { shown: !element.hidden && element.getClientRects().length > 0,
        text: element.textContent };
    });
    assert.ok(failure.shown, 'the message is shown');
    assert.match(failure.text, message);
    assert.ok(await screen.offersNewPuzzle(), 'the button is offered again');
  }

  test('a module that is not there: the message, and the button tries again', async () => {
    const screen = await open({ routes: modules({ status: 404, type: 'text/plain',
      body: 'not found' }) });
    await expectFailure(screen, /nije mogao učitati/);
    for (const path of Object.keys(modules())) screen.route(path, null);
    await screen.click('#again');
    await screen.waitForPanel();
    assert.equal(await screen.runState(), 'running');
    await screen.close();
  });

  test('a module that traps: the message and the button', async () => {
    const screen = await open({ routes: modules({ status: 200,
      type: 'application/wasm', body: kTrappingModule }) });
    await expectFailure(screen, /unutarnje pogreške/);
    await screen.close();
  });

  test('a module sent under another type still runs', async () => {
    const screen = await open({ routes: modules({ status: 200,
      type: 'application/octet-stream' }) });
    await screen.waitForPanel();
    await screen.type('3');
    await screen.waitForRow(2, ' 1. BROJ  ?   3');
    assert.deepEqual(await screen.errors(), []);
    await screen.close();
  });

  test('an engine without SIMD runs the module without it, to the same chain', async () => {
    const screen = await open({ beforeLoad: () => {
      WebAssembly.validate = () => false;
    } });
    await screen.waitForPanel();
    await screen.paste('3\n7\n2\n9\n1\n4\n347\n');
    await screen.waitForRow(20, kTimeLine);
    assert.deepEqual((await screen.rows()).slice(11, 16), kChain);
    const modules = await screen.evaluate(() => performance.getEntriesByType('resource')
      .map((entry) => new URL(entry.name).pathname).filter((path) => path.endsWith('.wasm')));
    // The page fetches the SIMD module beside its scripts, before it knows the engine.
    assert.ok(modules.includes('/zemparoline-nosimd.wasm'), `fetched ${modules}`);
    assert.deepEqual(await screen.errors(), []);
    await screen.close();
  });

  // The page's script, one it imports, and a script that fails as it runs.
  const kBrokenScripts = [
    ['/zemparoline.js', { status: 404, type: 'text/plain', body: 'not found' }],
    ['/screen.mjs', { status: 404, type: 'text/plain', body: 'not found' }],
    ['/zemparoline.js', { status: 200, type: 'text/javascript',
      body: 'throw new Error("broken");' }],
  ];

  test('a script that does not load or run, or a page opened from a file: the message',
    async () => {
      for (const [path, answer] of kBrokenScripts) {
        const broken = await open({ routes: { [path]: answer } });
        await expectFailure(broken, /nije mogao učitati/);
        await broken.close();
      }
      const screen = await open();
      // From a file the page runs where the browser lets it (Firefox), and says why where not.
      await screen.driver.goto(pathToFileURL(join(kPageFolder, 'index.html')).href);
      await screen.waitFor('the panel or the message for a file', () => screen.evaluate(() => {
        const failure = document.getElementById('failure');
        const rows = document.querySelectorAll('#screen > .row');
        return (document.documentElement.dataset.run === 'failed' && !failure.hidden &&
          failure.textContent.includes('iz datoteke')) ||
          (rows.length === 25 && rows[1].textContent.startsWith(' 1. BROJ  ?'));
      }));
      await screen.close();
    });

  test('without JavaScript the page says what it needs', () => {
    const html = readFileSync(join(kPageFolder, 'index.html'), 'utf8');
    assert.match(html, /<noscript>[^<]*<p[^>]*>[^<]*JavaScript[^<]*<\/p><\/noscript>/);
  });

  test('offline after the first visit, and new files at the next visit', async () => {
    const screen = await open();
    await screen.waitForPanel();
    await screen.waitFor('the page in the worker\'s hands', () => screen.evaluate(() =>
      Boolean(navigator.serviceWorker.controller)));
    await screen.setOffline(true);
    await screen.reload();
    await screen.waitForPanel();
    await screen.type('7');
    await screen.waitForRow(2, ' 1. BROJ  ?   7');
    await screen.setOffline(false);

    // A new build: another page and another service worker. The page asks for the new worker
    // when it loads; once that has taken over, the next load shows the new page.
    const html = readFileSync(join(kPageFolder, 'index.html'), 'utf8')
      .replace('<h1>Zemparoline</h1>', '<h1>Zemparoline 2</h1>');
    const worker = readFileSync(join(kPageFolder, 'sw.js'), 'utf8')
      .replace(/zemparoline-[0-9a-f]+/, 'zemparoline-0000000000000002');
    for (const path of ['/', '/index.html']) {
      screen.route(path, { status: 200, type: 'text/html; charset=utf-8', body: html });
    }
    screen.route('/sw.js', { status: 200, type: 'text/javascript', body: worker });
    await screen.reload();
    await screen.waitFor('the new worker', () => screen.evaluate(async () =>
      (await caches.keys()).join() === 'zemparoline-0000000000000002'));
    await screen.reload();
    await screen.waitFor('the new page', () => screen.evaluate(() =>
      document.querySelector('h1')?.textContent === 'Zemparoline 2'));
    await screen.waitForPanel();
    await screen.close();
  });

  test('a new worker keeps the new files, not the browser\'s copies of the old', async () => {
    // A host that lets the browser keep its files for an hour, as many do.
    const kept = (body) => ({ status: 200, type: 'image/svg+xml', body,
      headers: { 'Cache-Control': 'max-age=3600' } });
    const icon = readFileSync(join(kPageFolder, 'icon.svg'), 'utf8');
    const screen = await open({ routes: { '/icon.svg': kept(icon) } });
    await screen.waitForPanel();
    await screen.waitFor('the page in the worker\'s hands', () => screen.evaluate(() =>
      Boolean(navigator.serviceWorker.controller)));

    const newIcon = icon.replace('<svg', '<svg data-build="2"');
    const worker = readFileSync(join(kPageFolder, 'sw.js'), 'utf8')
      .replace(/zemparoline-[0-9a-f]+/, 'zemparoline-0000000000000002');
    screen.route('/icon.svg', kept(newIcon));
    screen.route('/sw.js', { status: 200, type: 'text/javascript', body: worker });
    await screen.reload();
    await screen.waitFor('the new worker', () => screen.evaluate(async () =>
      (await caches.keys()).join() === 'zemparoline-0000000000000002'));
    assert.equal(await screen.evaluate(async () => (await caches.match('icon.svg')).text()),
      newIcon);
    await screen.close();
  });
});
