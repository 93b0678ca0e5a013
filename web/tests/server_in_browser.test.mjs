// A malformed address from a browser, in each engine: the server answers 400 and goes on
// serving the page. (The page's own failures are in page_failures.test.mjs.)
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { describeEngines } from './browser.mjs';
import { pageFixture } from './page_fixture.mjs';

describeEngines('the server in a browser', { timeout: 120_000 }, (engine) => {
  const page = pageFixture(engine);

  test('a malformed address gets 400, and the server goes on serving', async () => {
    const screen = await page.open();
    const statuses = await screen.evaluate(async () => {
      const status = async (path) => (await fetch(path, { cache: 'no-store' })).status;
      return [await status('/%E0%A4%A'), await status('/zemparoline.js')];
    });
    assert.deepEqual(statuses, [400, 200]);
    await page.close();
  });
});
