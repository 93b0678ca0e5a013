// The page when it cannot run, and when the network is gone: a clear message in Croatian and
// the button again; a module sent under the wrong type still runs; offline after the first
// visit, and new files taken at the next visit.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { afterEach, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { Browser, waitFor } from './browser.mjs';

const kPageFolder = join(process.env.ZEMPAROLINE_WEB_BUILD ??
  join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web'), 'page');

// A module that instantiates and traps as soon as the program starts.
const kTrappingModule = Uint8Array.from([0, 97, 115, 109, 1, 0, 0, 0, 1, 8, 2, 96, 0, 1, 127,
  96, 0, 0, 3, 3, 2, 0, 1, 5, 3, 1, 0, 1, 7, 51, 4, 6, 109, 101, 109, 111, 114, 121, 2, 0, 11,
  115, 117, 115, 112, 101, 110, 100, 82, 111, 111, 109, 0, 0, 15, 115, 117, 115, 112, 101, 110,
  100, 82, 111, 111, 109, 83, 105, 122, 101, 0, 0, 6, 95, 115, 116, 97, 114, 116, 0, 1, 10, 10,
  2, 4, 0, 65, 0, 11, 3, 0, 0, 11]);

// Each test has a browser of its own (and so a fresh origin, without a service worker), on a
// copy of the page that it may change.
describe('the page when things go wrong', { timeout: 120_000 }, () => {
  let browser;
  let folder;
  afterEach(async () => {
    await browser?.stop();
    browser = null;
    if (folder) rmSync(folder, { recursive: true, force: true });
    folder = null;
  });

  async function startOn(change = () => {}) {
    folder = mkdtempSync(join(tmpdir(), 'zemparoline-page-'));
    cpSync(kPageFolder, folder, { recursive: true });
    change(folder);
    browser = await Browser.start(folder);
    return browser;
  }

  const run = (screen) => screen.page.evaluate(() => document.documentElement.dataset.run);

  async function expectFailure(screen, message) {
    await waitFor('the failure', async () => (await run(screen)) === 'failed',
      () => screen.screen());
    const failure = screen.page.locator('#failure');
    assert.ok(await failure.isVisible(), 'the message is shown');
    assert.match(await failure.textContent(), message);
    assert.ok(await screen.offersNewPuzzle(), 'the button is offered again');
  }

  test('a module that is not there: the message, and the button tries again', async () => {
    await startOn((page) => rmSync(join(page, 'zemparoline.wasm')));
    const screen = await browser.open();
    await expectFailure(screen, /nije mogao učitati/);
    cpSync(join(kPageFolder, 'zemparoline.wasm'), join(folder, 'zemparoline.wasm'));
    await screen.page.locator('#again').click();
    await screen.waitForPanel();
    assert.equal(await screen.page.locator('#failure').isVisible(), false);
  });

  test('a module that traps: the message and the button', async () => {
    await startOn((page) => writeFileSync(join(page, 'zemparoline.wasm'), kTrappingModule));
    const screen = await browser.open();
    await expectFailure(screen, /unutarnje pogreške/);
  });

  test('a module sent under another type still runs', async () => {
    await startOn();
    const body = readFileSync(join(kPageFolder, 'zemparoline.wasm'));
    await browser.context.route(/zemparoline[^/]*\.wasm$/, (route) => route.fulfill({
      status: 200, contentType: 'application/octet-stream', body }));
    const screen = await browser.open();
    await screen.waitForPanel();
    await screen.type('3');
    await screen.waitForRow(2, ' 1. BROJ  ?   3');
    assert.deepEqual(screen.errors, []);
  });

  test('without JavaScript the page says what it needs', () => {
    const html = readFileSync(join(kPageFolder, 'index.html'), 'utf8');
    assert.match(html, /<noscript>[^<]*<p[^>]*>[^<]*JavaScript[^<]*<\/p><\/noscript>/);
  });

  test('offline after the first visit, and new files at the next visit', async () => {
    await startOn();
    const screen = await browser.open();
    await screen.waitForPanel();
    await screen.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => {
          navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
        });
      }
    });
    await browser.context.setOffline(true);
    await screen.page.reload();
    await screen.waitForPanel();
    await screen.type('7');
    await screen.waitForRow(2, ' 1. BROJ  ?   7');
    await browser.context.setOffline(false);

    // A new build: another page and another service worker.
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<h1>Zemparoline</h1>',
      '<h1>Zemparoline 2</h1>'));
    const worker = join(folder, 'sw.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/zemparoline-[0-9a-f]+/,
      'zemparoline-0000000000000002'));
    // The page asks for the new worker when it loads; once that has taken over, the next load
    // shows the new page.
    await screen.page.reload();
    await waitFor('the new worker', () => screen.page.evaluate(async () =>
      (await caches.keys()).join() === 'zemparoline-0000000000000002'), () => screen.screen());
    await screen.page.reload();
    assert.equal(await screen.page.locator('h1').textContent(), 'Zemparoline 2');
    await screen.waitForPanel();
  });
});
