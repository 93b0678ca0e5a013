// The page in a real browser, one of three engines, and its 80 x 25 screen read back.
//
// describeEngines(title, options, body)  a describe block per engine; body(engine) defines the
//   tests. An engine that cannot run here is skipped with the reason. The engines are those of
//   ZEMPAROLINE_BROWSERS (comma-separated), else chromium, firefox and webkit; the browsers are
//   found on PATH or through ZEMPAROLINE_CHROMIUM, ZEMPAROLINE_FIREFOX,
//   ZEMPAROLINE_WEBKIT_DRIVER and ZEMPAROLINE_WEBKIT_BROWSER (MiniBrowser).
// Browser.start(pageFolder, { engine })  one browser for a file of tests; stop() ends it.
// browser.open(options)  the page in a new tab, served from its own server (a fresh origin),
//   resolves with a PageConsole. Options:
//     beforeLoad  a function run in the page before any of the page's scripts
//     clock       true: the page's time is the harness's clock (see in_page.mjs)
//     viewport    { width, height, deviceScaleFactor } in CSS pixels (default 1024 x 768)
//     phone       true: a 390 x 844 touch phone at scale 3 (Chromium only); with a viewport,
//                 the phone at that size (844 x 390: held sideways)
//     routes      { path: { status, type, body, headers } } answered in place of the page's
//                 files
//     scripts     false: the page without JavaScript (Chromium only; no harness script runs)
//     address     the page at this address instead, from a server of the test's own: without
//                 the harness's script and server, so with none of the options above but
//                 viewport, and without errors(), clock, route(), setOffline() and answers()
//     hash        the address's fragment, such as '#3,7,2,9,1,4,347'
//     cpuSlowdown N: the page's processor N times slower (Chromium's throttling; Chromium only)
// browser.supports(feature)  'phone', 'deviceScaleFactor', 'nativeOffline', 'scriptsOff',
//   'httpCache' (a file fetched again can be answered with 304); what an engine cannot do
//   throws Unsupported.
//
// A PageConsole:
//   reads    rows() (25 strings, trailing blanks cut), row(n), cursor() ([row, column] from 1),
//            runState() (loading, running, ended or failed), offersNewPuzzle(), errors() (the
//            page's uncaught errors and console errors), dialogs() (those it accepted),
//            screen() (the rows numbered, for messages)
//   waits    waitFor(what, check), waitForRow(n, text or RegExp), waitForPanel(),
//            waitForRunState(state), waitForNewPuzzleOffer(); each polls, 15 s by default
//   keys     type(text), press(...keys) ('Enter', 'Space', 'Control+ArrowLeft'), paste(text),
//            keyDown(key) and keyUp(key) (a key held: a second keyDown repeats it)
//   phone    softType(text), softBackspace(), softEnter(), softCompose(text): a soft keyboard
//            on Android, keydown 229 and then the browser's own input events for each change
//   pointer  tap(selector), click(selector), drag(from, to) and cellCenter(row, column) in CSS
//            pixels of the viewport
//   page     evaluate(fn, arg), screenshot(selector) (PNG of the viewport or the element),
//            setViewport(size), setOffline(offline) (the server drops every connection, and
//            the engine goes offline too where it can), route(path, answer), reload(),
//            visit() (the page's address opened again in the tab, as a visitor who comes back
//            does: the engine keeps its caches and service workers), close()
//   server   answers() (what the page's server has answered so far: { path, status } each)
//   clock    clock.advance(ms), clock.pause(), clock.resume(), clock.timers(),
//            clock.timer(delay, within), clock.waitForTimer(delay, within)
// The screen is read from #screen's 25 .row elements, the cursor from its data-cursor-row and
// data-cursor-column. PageConsole.page is the engine's own page object (playwright's,
// puppeteer's or selenium's driver), for what the API lacks, in that engine only.
import { after, describe } from 'node:test';

import { FileCache } from '../serve.mjs';
import {
  bounded, chord, endLeftoverChildren, engineMissing, Hung, kEngines, launchEngine, Unsupported,
} from './engines.mjs';
import { startHarnessServer } from './harness_server.mjs';
import { initScriptSource } from './in_page.mjs';

export { Unsupported };

// Generous: the machine is shared and the tests run side by side.
const kWaitMilliseconds = 15_000;
// A command to the browser (a script run in the page, a key, a navigation) that has not
// answered in this time has hung; the slowest take a few seconds on a loaded machine.
const kCommandMilliseconds = 60_000;
// The bound of a test in a describeEngines block that sets none; the slowest take half a
// minute on a loaded machine.
const kTestMilliseconds = 240_000;
// How long a file may go on once its tests have ended.
const kLeftoverMilliseconds = 30_000;

export function engines() {
  const chosen = process.env.ZEMPAROLINE_BROWSERS;
  return chosen ? chosen.split(',').map((name) => name.trim()).filter(Boolean) : kEngines;
}

let leftoversEnded = false;

// A describe block per engine, each test bounded. Once a file's tests have ended, whatever they
// started and left running (a test that hung) is ended too, so that the file ends.
export function describeEngines(title, options, body) {
  if (!leftoversEnded) {
    leftoversEnded = true;
    after(() => {
      const left = endLeftoverChildren();
      if (left.length) console.log(`# ended what the tests left running: ${left.join('; ')}`);
      // Anything else a hung test holds would keep the file from ending: it ends regardless,
      // as a failure that names what it held.
      setTimeout(() => {
        console.error('the tests have ended but left these running: ' +
          `${process.getActiveResourcesInfo().join(', ')}`);
        process.exit(1);
      }, kLeftoverMilliseconds).unref();
    });
  }
  for (const engine of engines()) {
    const missing = engineMissing(engine);
    if (missing) console.log(`# ${title} in ${engine}: SKIPPED, ${missing}`);
    describe(`${title} in ${engine}`,
      { timeout: kTestMilliseconds, ...options, skip: missing ?? false }, () => body(engine));
  }
}

// Polls until `check` gives a true value, and gives it; fails after the time with the last
// screen.
export async function waitFor(what, check, screen, timeoutMilliseconds = kWaitMilliseconds) {
  const end = Date.now() + timeoutMilliseconds;
  for (;;) {
    let value;
    try {
      value = await check();
    } catch (error) {
      if (error instanceof Hung) throw new Hung(`${error.message}, waiting for ${what}`);
      throw error;
    }
    if (value) return value;
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}; the screen:\n${await screen()}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// A command's arguments in a message: a function by its name or its first line, the rest as
// JSON, each cut short.
function describeArguments(args) {
  const cut = (text) => (text.length > 60 ? `${text.slice(0, 57)}...` : text);
  return args.map((arg) => {
    if (typeof arg === 'function') return arg.name || cut(String(arg).split('\n')[0]);
    return cut(JSON.stringify(arg) ?? String(arg));
  }).join(', ');
}

// One browser for a file of tests; each test opens the page anew. Every command to the browser
// is bounded: one that hangs fails with what it was, and the browser is ended, so that the tests
// after it fail at once rather than wait on it too.
export class Browser {
  #engine;
  #pages = new Set();
  // The page's files compressed once for all the servers of this browser.
  #files = new FileCache();
  // The command that hung, once one has.
  #hung = null;

  static async start(pageFolder, { engine = engines()[0] } = {}) {
    const browser = new Browser();
    browser.pageFolder = pageFolder;
    browser.engine = engine;
    browser.#engine = await launchEngine(engine);
    return browser;
  }

  supports(feature) { return this.#engine.supports(feature); }

  // The command's promise, bounded.
  async #command(what, promise) {
    try {
      return await bounded(promise, kCommandMilliseconds, `${this.engine}: ${what}`);
    } catch (error) {
      if (error instanceof Hung && !this.#hung) {
        this.#hung = error;
        this.#engine.kill();
      }
      throw error;
    }
  }

  // The engine's page with each of its methods bounded.
  #boundedPage(page) {
    return new Proxy(page, {
      get: (target, name) => {
        const value = Reflect.get(target, name);
        if (typeof value !== 'function') return value;
        return (...args) => {
          if (this.#hung) return Promise.reject(this.#afterHang());
          const result = value.apply(target, args);
          return typeof result?.then === 'function' ?
            this.#command(`${String(name)}(${describeArguments(args)})`, result) : result;
        };
      },
    });
  }

  #afterHang() {
    return new Hung(`the browser was ended after a command hung: ${this.#hung.message}`);
  }

  async open({
    beforeLoad, clock = false, viewport, phone = false, routes, scripts, address, hash = '',
    cpuSlowdown,
  } = {}) {
    const server = address ? null : await startHarnessServer(this.pageFolder,
      { initScript: initScriptSource({ clock, beforeLoad }), routes, cache: this.#files });
    let page;
    try {
      if (this.#hung) throw this.#afterHang();
      page = this.#boundedPage(await this.#command('a new page',
        this.#engine.newPage({ viewport, phone, scripts, cpuSlowdown })));
    } catch (error) {
      await server?.close();
      throw error;
    }
    const pageConsole = new PageConsole(this, page, server, address ?? server.address);
    this.#pages.add(pageConsole);
    await page.goto(pageConsole.address + hash);
    return pageConsole;
  }

  forget(pageConsole) { this.#pages.delete(pageConsole); }

  async stop() {
    for (const pageConsole of [...this.#pages]) await pageConsole.close().catch(() => {});
    if (this.#hung) this.#engine.kill();
    else await this.#engine?.close();
  }
}

// Runs in the page: its 25 rows, blank before the page has drawn them.
function readRows() {
  const rows = [...document.querySelectorAll('#screen > .row')]
    .map((row) => row.textContent.replace(/ +$/, ''));
  while (rows.length < 25) rows.push('');
  return rows;
}

// Runs in the page: the cursor as [row, column] from 1, or null before there is a screen.
function readCursor() {
  const screen = document.querySelector('#screen');
  return screen ? [Number(screen.dataset.cursorRow), Number(screen.dataset.cursorColumn)] : null;
}

// Runs in the page: whether the element is shown.
function isShown(selector) {
  const element = document.querySelector(selector);
  if (!element || element.hidden) return false;
  const style = getComputedStyle(element);
  return style.display !== 'none' && style.visibility !== 'hidden' &&
    element.getClientRects().length > 0;
}

// Runs in the page: the text pasted into the focused element (else the page's key field) as
// the browser pastes it: a paste event and, unless that is cancelled, in a text field the
// beforeinput of the paste, the change of the field and its input event.
function dispatchPaste(text) {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  // Firefox leaves out the data given to the constructors.
  const withData = (event, name) => {
    if (event[name]?.getData('text/plain') !== text) {
      Object.defineProperty(event, name, { value: data });
    }
    return event;
  };
  const focused = document.activeElement;
  const target = focused && focused !== document.body ? focused :
    document.getElementById('keys') ?? document.body;
  const paste = new ClipboardEvent('paste', { clipboardData: data, bubbles: true,
    cancelable: true });
  if (!target.dispatchEvent(withData(paste, 'clipboardData'))) return;
  if (typeof target.setRangeText !== 'function') return;
  const before = new InputEvent('beforeinput', { inputType: 'insertFromPaste',
    dataTransfer: data, bubbles: true, cancelable: true });
  if (!target.dispatchEvent(withData(before, 'dataTransfer'))) return;
  target.setRangeText(text, target.selectionStart, target.selectionEnd, 'end');
  target.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste',
    bubbles: true }));
}

// Runs in the page: the centre of a cell in CSS pixels of the viewport.
function cellCentre([row, column]) {
  const box = document.querySelectorAll('#screen > .row')[row - 1].getBoundingClientRect();
  return { x: box.left + (column - 0.5) * (box.width / 80), y: box.top + box.height / 2 };
}

// Runs in the page: the part of a PNG of the viewport that shows the element, as a PNG.
async function cutScreenshot([base64, selector]) {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const scale = image.width / innerWidth;
  const box = document.querySelector(selector).getBoundingClientRect();
  const left = Math.round(box.left * scale);
  const top = Math.round(box.top * scale);
  const width = Math.round(box.right * scale) - left;
  const height = Math.round(box.bottom * scale) - top;
  const canvas = new OffscreenCanvas(width, height);
  canvas.getContext('2d').drawImage(image, left, top, width, height, 0, 0, width, height);
  const blob = await canvas.convertToBlob({ type: 'image/png' });
  const cut = new Uint8Array(await blob.arrayBuffer());
  let text = '';
  for (let at = 0; at < cut.length; at += 0x8000) {
    text += String.fromCharCode(...cut.subarray(at, at + 0x8000));
  }
  return btoa(text);
}

// The page and its 80 x 25 console.
export class PageConsole {
  constructor(browser, page, server, address) {
    this.browser = browser;
    this.address = address;
    this.engine = browser.engine;
    this.driver = page;
    // The engine's own page (playwright's, puppeteer's, or selenium's driver), for what the
    // API above lacks; a test that uses it runs in that engine only.
    this.page = page.page ?? page.driver;
    this.server = server;
    this.clock = {
      advance: (milliseconds) => this.evaluate((by) => window.__harness.clock.advance(by),
        milliseconds),
      pause: () => this.evaluate(() => window.__harness.clock.pause()),
      resume: () => this.evaluate(() => window.__harness.clock.resume()),
      timers: () => this.evaluate(() => window.__harness.clock.timers()),
      // The first pending timer of the delay or up to `within` ms less (a wait that has taken
      // off the time it has already waited), or undefined.
      timer: async (delay, within = 100) => (await this.clock.timers())
        .find((timer) => timer.delay <= delay && timer.delay > delay - within),
      // Waits until such a timer is pending: a wait of the page has begun. Gives the timer.
      waitForTimer: (delay, within) => this.waitFor(`a timer of ${delay} ms`,
        () => this.clock.timer(delay, within)),
    };
  }

  evaluate(fn, arg) { return this.driver.evaluate(fn, arg); }

  rows() { return this.evaluate(readRows); }

  async row(number) { return (await this.rows())[number - 1]; }

  cursor() { return this.evaluate(readCursor); }

  runState() { return this.evaluate(() => document.documentElement.dataset.run ?? null); }

  async errors() {
    return this.evaluate(() => window.__harness?.errors ?? ['the harness did not run']);
  }

  dialogs() { return [...this.driver.dialogs]; }

  async screen() {
    return (await this.rows()).map((row, index) => `${String(index + 1).padStart(2)}|${row}`)
      .join('\n');
  }

  waitFor(what, check, timeoutMilliseconds) {
    return waitFor(what, check, () => this.screen(), timeoutMilliseconds);
  }

  async waitForRow(number, expected, timeoutMilliseconds) {
    const matches = (row) => (expected instanceof RegExp ? expected.test(row) : row === expected);
    await this.waitFor(`row ${number} to be "${expected}"`,
      async () => matches(await this.row(number)), timeoutMilliseconds);
  }

  // The page comes with the panel drawn; the program has drawn it once the cursor is at the
  // first prompt.
  async waitForPanel() {
    await this.waitForRow(25, /╚═+╝/);
    await this.waitForRow(2, ' 1. BROJ  ?');
    await this.waitFor('the cursor at the first prompt', async () =>
      (await this.cursor())?.[0] === 2);
  }

  async waitForRunState(state, timeoutMilliseconds) {
    await this.waitFor(`the run to be ${state}`, async () => (await this.runState()) === state,
      timeoutMilliseconds);
  }

  type(text) { return this.driver.typeText(text); }

  async press(...keys) {
    for (const keysOfOnePress of keys) {
      const pressed = chord(keysOfOnePress);
      for (const key of pressed) await this.driver.keyDown(key);
      for (const key of pressed.reverse()) await this.driver.keyUp(key);
    }
  }

  keyDown(key) { return this.driver.keyDown(key); }

  keyUp(key) { return this.driver.keyUp(key); }

  paste(text) { return this.evaluate(dispatchPaste, text); }

  async softType(text) {
    for (const character of text) await this.driver.softKeyboard({ insertText: character });
  }

  softBackspace() { return this.driver.softKeyboard({ command: 'deleteBackward' }); }

  softEnter() { return this.driver.softKeyboard({ command: 'insertLineBreak' }); }

  // A word composed and then committed, as Android's keyboards do with text.
  softCompose(text) { return this.driver.softKeyboard({ compose: text, insertText: text }); }

  tap(selector) { return this.driver.tap(selector); }

  click(selector) { return this.driver.click(selector); }

  drag(from, to) { return this.driver.drag(from, to); }

  cellCenter(row, column) { return this.evaluate(cellCentre, [row, column]); }

  // The viewport's screenshot, cut to the element in the page itself: the engines' own
  // element screenshots differ (WebKitGTK's is black for a scaled element).
  async screenshot(selector) {
    const png = await this.driver.screenshot();
    if (!selector) return png;
    const cut = await this.evaluate(cutScreenshot, [png.toString('base64'), selector]);
    return Buffer.from(cut, 'base64');
  }

  setViewport(size) { return this.driver.setViewport(size); }

  #harnessServer() {
    if (!this.server) throw new Error('the page is not served by the harness');
    return this.server;
  }

  async setOffline(offline) {
    this.#harnessServer().setOffline(offline);
    if (this.browser.supports('nativeOffline')) await this.driver.setOffline(offline);
  }

  route(path, answer) { this.#harnessServer().route(path, answer); }

  answers() { return this.#harnessServer().answers(); }

  reload() { return this.driver.reload(); }

  visit() { return this.driver.goto(this.address); }

  async offersNewPuzzle() { return this.evaluate(isShown, '#again'); }

  async waitForNewPuzzleOffer(timeoutMilliseconds) {
    await this.waitFor('the offer of a new puzzle', () => this.offersNewPuzzle(),
      timeoutMilliseconds);
  }

  async close() {
    this.browser.forget(this);
    try {
      await this.driver.close();
    } finally {
      await this.server?.close();
    }
  }
}
