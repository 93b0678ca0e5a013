// A malformed address from a browser, in each engine: the server answers 400 and goes on
// serving the page. (The page's own failures are in page_failures.test.mjs.)
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { Browser, describeEngines } from './browser.mjs';

const kPageFolder = join(process.env.ZEMPAROLINE_WEB_BUILD ??
  join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web'), 'page');

describeEngines('the server in a browser', { timeout: 120_000 }, (engine) => {
  let browser;
  before(async () => {
    browser = await Browser.start(kPageFolder, { engine });
  });
  after(async () => {
    await browser?.stop();
  });

  test('a malformed address gets 400, and the server goes on serving', async () => {
    const screen = await browser.open();
    await screen.waitForPanel();
    const statuses = await screen.evaluate(async () => {
      const status = async (path) => (await fetch(path, { cache: 'no-store' })).status;
      return [await status('/%E0%A4%A'), await status('/zemparoline.js')];
    });
    assert.deepEqual(statuses, [400, 200]);
    await screen.close();
  });
});
