// What the page's test files share: the built page, and one browser per file of tests in
// which each test opens the page anew.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { Browser } from './browser.mjs';

// Generous: a loaded machine may take minutes to start a browser.
const kHookMilliseconds = 300_000;

export const kPageFolder = join(process.env.ZEMPAROLINE_WEB_BUILD ??
  join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web'), 'page');

// The puzzle 3 7 2 9 1 4 to 347: the line of the search time, and the chain on rows 12 to 16.
export const kTimeLine = /^ {34}T = +[0-9]+\.[0-9]{2} s$/;
export const kChain = [' 3 * 9 = 27', ' 7 * 2 = 14', ' 14 - 1 = 13', ' 27 * 13 = 351',
  ' 351 - 4 = 347'];

// In a describe block of one engine: starts its browser before the tests and stops it after.
// open(options) opens the page and waits for the title panel; close() fails the test on errors
// of the page and closes it; browser and screen are the browser and the page opened last.
export function pageFixture(engine) {
  const fixture = {
    browser: null,
    screen: null,
    async open(options) {
      fixture.screen = await fixture.browser.open(options);
      await fixture.screen.waitForPanel();
      return fixture.screen;
    },
    async close() {
      assert.deepEqual(await fixture.screen.errors(), [], 'errors on the page');
      await fixture.screen.close();
    },
  };
  // The browser's start and stop bound themselves; these bounds are for what they miss.
  before(async () => {
    fixture.browser = await Browser.start(kPageFolder, { engine });
  }, { timeout: kHookMilliseconds });
  after(async () => {
    await fixture.browser?.stop();
  }, { timeout: kHookMilliseconds });
  return fixture;
}
