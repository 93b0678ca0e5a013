// The harness itself, on a small page of its own, in each engine: its script runs first, the
// clock moves the page's time, routes answer in place of files, offline drops the page's
// requests, a reload waits for the new document past a leave-page prompt, keys and pastes
// arrive as typed, and a phone's keyboard sends what Android sends.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { Browser, describeEngines } from './browser.mjs';

// Records what the page sees: the harness's presence at its start, each key and input event.
const kFixture = `<!doctype html>
<html><head><meta charset="utf-8"><title>fixture</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<script>
  window.seen = { harnessFirst: typeof window.__harness === 'object', events: [] };
  addEventListener('DOMContentLoaded', () => {
    for (const id of ['line', 'area']) {
      const element = document.getElementById(id);
      for (const type of ['keydown', 'beforeinput', 'input', 'paste']) {
        element.addEventListener(type, (event) => window.seen.events.push({
          id, type, key: event.key, keyCode: event.keyCode, ctrlKey: event.ctrlKey,
          inputType: event.inputType,
          data: event.data ?? event.clipboardData?.getData('text/plain'),
          value: element.value,
        }));
      }
    }
  });
</script></head>
<body><input id="line" inputmode="numeric"><textarea id="area"></textarea>
<button id="button" onclick="window.clicked = (window.clicked ?? 0) + 1">b</button></body></html>
`;

// Keeps the page and its data for offline use, and answers from what it keeps.
const kWorker = `
self.addEventListener('install', (event) => event.waitUntil(caches.open('fixture')
  .then((cache) => cache.addAll(['./', 'data.txt'])).then(() => self.skipWaiting())));
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (event) => event.respondWith(caches.match(event.request)
  .then((kept) => kept ?? fetch(event.request))));
`;

function eventsOf(screen, type) {
  return screen.evaluate((wanted) => window.seen.events.filter((event) => event.type === wanted),
    type);
}

function focus(screen, id) {
  return screen.evaluate((which) => {
    window.seen.events = [];
    document.getElementById(which).focus();
  }, id);
}

describeEngines('the harness', { timeout: 120_000 }, (engine) => {
  let folder;
  let browser;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'zemparoline-fixture-'));
    writeFileSync(join(folder, 'index.html'), kFixture);
    writeFileSync(join(folder, 'data.txt'), 'the data\n');
    writeFileSync(join(folder, 'sw.js'), kWorker);
    browser = await Browser.start(folder, { engine });
  });
  after(async () => {
    await browser?.stop();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  test('runs its script before the page\'s, and moves the page\'s time by the clock', async () => {
    const screen = await browser.open({ clock: true });
    assert.equal(await screen.evaluate(() => window.seen.harnessFirst), true);
    await screen.evaluate(() => {
      window.fired = [];
      window.started = { now: performance.now(), date: Date.now() };
      setTimeout(() => window.fired.push('ten seconds'), 10_000);
      setTimeout(() => window.fired.push('one second'), 1_000);
      const repeat = setInterval(() => {
        window.fired.push('interval');
        clearInterval(repeat);
      }, 2_000);
    });
    await screen.clock.waitForTimer(10_000);
    await screen.clock.pause();
    const [ten] = (await screen.clock.timers()).filter((timer) => timer.delay === 10_000);
    await screen.clock.advance(ten.remaining - 1);
    const moved = await screen.evaluate(() => new Promise((resolve) => {
      // Timers that fell due run in the order they fell due, in tasks of their own.
      setTimeout(() => resolve({
        fired: window.fired, now: performance.now() - window.started.now,
        date: Date.now() - window.started.date, newDate: new Date().getTime() - window.started.date,
        stamp: new Event('x').timeStamp - window.started.now,
      }), 0);
    }));
    assert.deepEqual(moved.fired, ['one second', 'interval']);
    // Engines round the time they give to a millisecond or more.
    for (const key of ['now', 'date', 'newDate', 'stamp']) {
      assert.ok(moved[key] >= 9_000 && moved[key] < 11_000, `${key}: ${moved[key]}`);
    }
    await screen.clock.advance(1);
    await screen.waitFor('the ten-second timer', () => screen.evaluate(() =>
      window.fired.includes('ten seconds')));
    assert.equal(typeof (await screen.evaluate(() => Date())), 'string');
    assert.deepEqual(await screen.errors(), []);
    await screen.close();
  });

  test('answers routes in place of files, and goes offline and back', async () => {
    const screen = await browser.open({
      routes: {
        '/data.txt': { status: 404 }, '/typed.txt': { type: 'application/wasm', body: 'x' },
      },
    });
    const fetched = (path) => screen.evaluate(async (address) => {
      try {
        const response = await fetch(address, { cache: 'no-store' });
        return `${response.status} ${response.headers.get('content-type')}`;
      } catch (error) {
        return `failed: ${error.name}`;
      }
    }, path);
    assert.equal(await fetched('/data.txt'), '404 text/plain; charset=utf-8');
    assert.equal(await fetched('/typed.txt'), '200 application/wasm');
    screen.route('/data.txt', null);
    assert.equal(await fetched('/data.txt'), '200 text/plain; charset=utf-8');
    await screen.setOffline(true);
    assert.equal(await fetched('/data.txt'), 'failed: TypeError');
    await screen.setOffline(false);
    assert.equal(await fetched('/data.txt'), '200 text/plain; charset=utf-8');
    await screen.close();
  });

  test('reloads a page that a service worker keeps while offline', async () => {
    const screen = await browser.open();
    await screen.evaluate(async () => {
      await navigator.serviceWorker.register('sw.js');
      await navigator.serviceWorker.ready;
    });
    await screen.setOffline(true);
    await screen.reload();
    assert.equal(await screen.evaluate(() => window.seen.harnessFirst), true);
    const data = await screen.evaluate(async () => (await fetch('data.txt')).text());
    assert.equal(data, 'the data\n');
    const fresh = await screen.evaluate(() => fetch('index.html?fresh').then(() => 'fetched',
      (error) => error.name));
    assert.equal(fresh, 'TypeError', 'what the worker does not keep is out of reach');
    await screen.close();
  });

  test('reloads to a new document, through a leave-page prompt that it accepts and records',
    async (context) => {
      if (engine === 'webkit') {
        context.skip('WebKitWebDriver answers the prompt without telling');
        return;
      }
      // The page asks before it is left once something is typed into it.
      const screen = await browser.open({ beforeLoad: () => {
        addEventListener('beforeunload', (event) => {
          if (!document.getElementById('line')?.value) return;
          event.preventDefault();
          event.returnValue = '';
        });
      } });
      const reloaded = async () => {
        await screen.evaluate(() => { window.left = true; });
        await screen.reload();
        return screen.evaluate(() => !window.left && document.readyState === 'complete' &&
          window.seen.harnessFirst);
      };
      assert.equal(await reloaded(), true, 'a new document, loaded');
      assert.deepEqual(screen.dialogs(), []);
      await focus(screen, 'line');
      await screen.type('7');
      assert.equal(await reloaded(), true, 'a new document after the prompt');
      assert.deepEqual(screen.dialogs().map((dialog) => dialog.split(':')[0]), ['beforeunload']);
      assert.equal(await reloaded(), true, 'a new document after the one that asked');
      assert.equal(screen.dialogs().length, 1);
      assert.deepEqual(await screen.errors(), []);
      await screen.close();
    });

  test('types keys, chords and pastes into the focused element', async () => {
    const screen = await browser.open();
    await focus(screen, 'line');
    await screen.type('12');
    await screen.press('Home', 'Control+ArrowRight', 'Backspace', 'Space');
    await screen.paste('3\n4');
    const keys = (await eventsOf(screen, 'keydown')).map((event) => event.key);
    assert.deepEqual(keys, ['1', '2', 'Home', 'Control', 'ArrowRight', 'Backspace', ' ']);
    const chordKey = (await eventsOf(screen, 'keydown'))[4];
    assert.equal(chordKey.ctrlKey, true);
    assert.deepEqual((await eventsOf(screen, 'paste')).map((event) => event.data), ['3\n4']);
    await screen.click('#button');
    assert.equal(await screen.evaluate(() => window.clicked), 1);
    await screen.close();
  });

  test('sends a phone keyboard\'s changes: keydown 229, then one input event each',
    { skip: engine !== 'chromium' && 'phone emulation is Chromium\'s' },
    async () => {
      const screen = await browser.open({ phone: true });
      assert.deepEqual(await screen.evaluate(() => [innerWidth, devicePixelRatio,
        matchMedia('(pointer: coarse)').matches]), [390, 3, true]);
      await focus(screen, 'line');
      await screen.softType('34');
      await screen.softBackspace();
      await screen.softCompose('56');
      const inputs = (await eventsOf(screen, 'input'))
        .map((event) => [event.inputType, event.data, event.value]);
      // A composed word comes as its composition and then its commit, the same text twice.
      assert.deepEqual(inputs, [
        ['insertText', '3', '3'], ['insertText', '4', '34'],
        ['deleteContentBackward', undefined, '3'],
        ['insertCompositionText', '56', '356'], ['insertCompositionText', '56', '356'],
      ]);
      const keyCodes = (await eventsOf(screen, 'keydown')).map((event) => event.keyCode);
      assert.deepEqual(keyCodes, [229, 229, 229, 229]);

      await focus(screen, 'area');
      await screen.softType('7');
      await screen.softEnter();
      assert.deepEqual((await eventsOf(screen, 'beforeinput')).map((event) => event.inputType),
        ['insertText', 'insertLineBreak']);
      assert.equal(await screen.evaluate(() => document.getElementById('area').value), '7\n');
      await screen.close();
    });
});
