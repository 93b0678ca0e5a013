// A first visit: every file of the page crosses the network once, though the page fetches it
// and the service worker then keeps it; a file that has not changed costs the worker a 304.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { describeEngines } from './browser.mjs';
import { pageFixture } from './page_fixture.mjs';

// Runs in the page: the names of the files the worker keeps, once it has them all.
async function keptFiles() {
  const names = (await caches.keys()).filter((name) => name.startsWith('zemparoline-'));
  if (names.length !== 1 || !navigator.serviceWorker.controller) return null;
  const cache = await caches.open(names[0]);
  return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
}

describeEngines('a first visit', { timeout: 120_000 }, (engine) => {
  const fixture = pageFixture(engine);

  // The answers with a body, by path.
  const bodies = (answers) => {
    const sent = new Map();
    for (const { path, status } of answers) {
      if (status === 200) sent.set(path, (sent.get(path) ?? 0) + 1);
    }
    return sent;
  };
  const sentTwice = (sent) => [...sent].filter(([, count]) => count > 1);

  test('sends the body of each file once', async () => {
    const screen = await fixture.open();
    // The page's own fetches, before its worker's.
    const beforeWorker = screen.answers().filter((_, index, all) =>
      !all.slice(0, index + 1).some(({ path }) => path === '/sw.js'));
    const kept = await screen.waitFor('the worker\'s files', () => screen.evaluate(keptFiles));
    assert.ok(kept.includes('/zemparoline.wasm') && kept.includes('/screen.woff2'),
      `kept: ${kept}`);
    const answers = screen.answers();
    assert.deepEqual(sentTwice(bodies(beforeWorker)), [],
      `the page's own: ${JSON.stringify(beforeWorker)}`);
    // An engine without an HTTP cache sends the worker's install to the server in full.
    if (fixture.browser.supports('httpCache')) {
      assert.deepEqual(sentTwice(bodies(answers)), [], `all: ${JSON.stringify(answers)}`);
    }
    const sent = bodies(answers);
    for (const path of kept) assert.ok(sent.has(path), `${path} kept without being sent`);
    await fixture.close();
  });
});
