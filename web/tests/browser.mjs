// The page in a real headless Chromium (the system's, found on PATH), served from 127.0.0.1,
// and the screen read back from the page's rows.
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

import { servePage } from '../serve.mjs';

const kFlags = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

function chromiumOnPath() {
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(folder, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('chromium is not on PATH (Debian package chromium)');
}

// Polls until `check` gives a true value, and gives it; fails after the time with the last
// screen.
export async function waitFor(what, check, screen, timeoutMilliseconds = 5000) {
  const end = Date.now() + timeoutMilliseconds;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}; the screen:\n${await screen()}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// One browser and one server for a file of tests; each test opens the page anew.
export class Browser {
  static async start(pageFolder) {
    const browser = new Browser();
    ({ server: browser.server, address: browser.address } = await servePage(pageFolder));
    browser.profile = mkdtempSync(join(tmpdir(), 'zemparoline-chromium-'));
    const isRoot = process.getuid?.() === 0;
    browser.context = await chromium.launchPersistentContext(browser.profile, {
      executablePath: chromiumOnPath(),
      headless: true,
      chromiumSandbox: !isRoot,
      args: kFlags,
      viewport: { width: 1024, height: 768 },
    });
    return browser;
  }

  // The page in a new tab; `beforeLoad` runs in the page before any of its own scripts.
  async open({ beforeLoad } = {}) {
    const page = await this.context.newPage();
    if (beforeLoad) await page.addInitScript(beforeLoad);
    const pageConsole = new PageConsole(page);
    await page.goto(this.address);
    return pageConsole;
  }

  async stop() {
    await this.context?.close();
    this.server?.close();
    if (this.profile) rmSync(this.profile, { recursive: true, force: true });
  }
}

// The page and its 80 x 25 console.
export class PageConsole {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') this.errors.push(message.text());
    });
  }

  // The 25 rows, without trailing blanks.
  async rows() {
    return this.page.evaluate(() => {
      const rows = [...document.querySelectorAll('#screen > .row')];
      // Before the page's module has run there are no rows yet.
      if (rows.length !== 25) return Array(25).fill('');
      return rows.map((row) => row.textContent.replace(/ +$/, ''));
    });
  }

  async row(number) {
    return (await this.rows())[number - 1];
  }

  async screen() {
    return (await this.rows()).map((row, index) => `${String(index + 1).padStart(2)}|${row}`)
      .join('\n');
  }

  // The cursor as (row, column), counted from 1.
  async cursor() {
    return this.page.evaluate(() => {
      const { cursorRow, cursorColumn } = document.getElementById('screen').dataset;
      return [Number(cursorRow), Number(cursorColumn)];
    });
  }

  async waitForRow(number, expected, timeoutMilliseconds) {
    const matches = (row) => (expected instanceof RegExp ? expected.test(row) : row === expected);
    await waitFor(`row ${number} to be "${expected}"`, async () => matches(await this.row(number)),
      () => this.screen(), timeoutMilliseconds);
  }

  async waitForPanel() {
    await this.waitForRow(25, /╚═+╝/);
    await this.waitForRow(2, ' 1. BROJ  ?');
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  async press(...keys) {
    for (const key of keys) await this.page.keyboard.press(key);
  }

  // Text given to the page as a paste from the clipboard.
  async paste(text) {
    await this.page.evaluate((pasted) => {
      const data = new DataTransfer();
      data.setData('text/plain', pasted);
      const input = document.getElementById('keys');
      input.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    }, text);
  }

  async offersNewPuzzle() {
    return this.page.locator('#again').isVisible();
  }

  async waitForNewPuzzleOffer(timeoutMilliseconds) {
    await waitFor('the offer of a new puzzle', () => this.offersNewPuzzle(),
      () => this.screen(), timeoutMilliseconds);
  }

  async close() {
    await this.page.close();
  }
}
