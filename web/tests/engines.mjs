// The three browser engines behind one small interface, each driven by its own protocol:
// Chromium through playwright-core, Firefox through puppeteer-core over WebDriver BiDi, and
// WebKitGTK through its WebKitWebDriver (classic WebDriver, with selenium-webdriver) on a
// display of its own (Xvfb).
//
// launchEngine(name) resolves with a browser: { name, supports(feature), newPage(options),
// close(), kill() }. close() ends the browser and its driver, by kill() when they do not end
// within kStopMilliseconds; kill() ends their processes at once. A start that does not end
// within kStartMilliseconds fails, leaving no process behind.
// newPage({ viewport, phone, scripts, cpuSlowdown }) resolves with a page that has
//   goto(url), reload(), evaluate(fn, arg), keyDown(key), keyUp(key), typeText(text),
//   click(selector), tap(selector), drag(from, to), screenshot() (the viewport, a PNG Buffer),
//   setViewport({ width, height, deviceScaleFactor }), setOffline(offline), close(),
//   softKeyboard(change) (the phone only), dialogs (the texts of the dialogs it accepted).
// Key names are the KeyboardEvent key values ("Enter", "ArrowLeft", "Control", "a") and
// "Space"; drag takes points { x, y } in CSS pixels of the viewport.
import { spawn } from 'node:child_process';
import {
  accessSync, constants, existsSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

import { testPackage } from './packages.mjs';

export const kEngines = ['chromium', 'firefox', 'webkit'];

export class Unsupported extends Error {}

// Generous: the machine is shared, and a start or an end that takes this long has hung.
export const kStartMilliseconds = 120_000;
export const kStopMilliseconds = 30_000;

// A driver or a browser that did not answer in time.
export class Hung extends Error {}

// The promise's value, or a Hung error once `milliseconds` have passed without one.
export function bounded(promise, milliseconds, what) {
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Hung(`${what} did not end within ${milliseconds / 1000} s`)),
      milliseconds);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// The processes that killGroup has ended.
const ended = new Set();

// Ends a process and every process it started, which share its process group (it was started
// detached, or started itself so); without a group, the process alone.
export function killGroup(pid) {
  if (!pid) return;
  ended.add(pid);
  try {
    process.kill(-pid, 'SIGKILL');
  } catch {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // Ended already.
    }
  }
}

const kDefaultViewport = { width: 1024, height: 768 };
const kPhone = {
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
    '(KHTML, like Gecko) Chrome/150.0.0.0 Mobile Safari/537.36',
};

function executable(path) {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

// The first of the programs found on PATH, or null.
export function onPath(names) {
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of names) {
      if (folder && executable(join(folder, name))) return join(folder, name);
    }
  }
  return null;
}

// A program from its setting (an environment variable with its path), else from PATH.
function program(setting, names) {
  const set = process.env[setting];
  if (set) return executable(set) ? set : null;
  return onPath(names);
}

const kWebKitBrowsers = [
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser',
  '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.0/MiniBrowser',
  '/usr/libexec/webkit2gtk-4.1/MiniBrowser',
  '/usr/libexec/webkit2gtk-4.0/MiniBrowser',
];

// What each engine takes, found where it is: null when it is all there, else the reason.
const kFinders = {
  chromium: () => ({
    browser: program('ZEMPAROLINE_CHROMIUM', ['chromium', 'chromium-browser']),
    missing: 'chromium is not on PATH and ZEMPAROLINE_CHROMIUM names none (Debian: chromium)',
  }),
  firefox: () => ({
    browser: program('ZEMPAROLINE_FIREFOX', ['firefox-esr', 'firefox']),
    missing: 'firefox-esr is not on PATH and ZEMPAROLINE_FIREFOX names none ' +
      '(Debian: firefox-esr)',
  }),
  webkit: () => {
    const driver = program('ZEMPAROLINE_WEBKIT_DRIVER', ['WebKitWebDriver']);
    const xvfb = onPath(['Xvfb']);
    if (driver && !xvfb && !process.env.DISPLAY) {
      return { browser: null, missing: 'WebKitGTK needs a display: Xvfb is not on PATH and ' +
        'DISPLAY is not set (Debian: xvfb)' };
    }
    return {
      browser: driver, xvfb,
      miniBrowser: process.env.ZEMPAROLINE_WEBKIT_BROWSER ?? kWebKitBrowsers.find(existsSync),
      missing: 'WebKitWebDriver is not on PATH and ZEMPAROLINE_WEBKIT_DRIVER names none ' +
        '(Debian: webkit2gtk-driver)',
    };
  },
};

// What the engine takes, as found here: its `browser` is null when it is missing.
export function findEngine(name) { return kFinders[name](); }

// Why the engine cannot run here, or null.
export function engineMissing(name) {
  const finder = kFinders[name];
  if (!finder) return `no engine named ${name} (${kEngines.join(', ')})`;
  const found = finder();
  return found.browser ? null : found.missing;
}

export async function launchEngine(name) {
  const found = kFinders[name]();
  if (!found.browser) throw new Error(found.missing);
  return { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit }[name](found);
}

// A press of Control+a etc. split into its keys, modifiers first.
export function chord(keys) {
  return keys.length > 1 && keys.includes('+') ? keys.split('+') : [keys];
}

function acceptDialogs(page, dialogs) {
  page.on('dialog', (dialog) => {
    dialogs.push(`${dialog.type()}: ${dialog.message()}`);
    dialog.accept().catch(() => {});
  });
}

// What playwright's and puppeteer's pages do alike: a page in a browser context of its own.
class ContextPage {
  dialogs = [];

  constructor(context, page) {
    this.context = context;
    this.page = page;
    acceptDialogs(page, this.dialogs);
  }

  goto(url) { return this.page.goto(url); }

  reload() { return this.page.reload(); }

  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }

  keyDown(key) { return this.page.keyboard.down(key === 'Space' ? ' ' : key); }

  keyUp(key) { return this.page.keyboard.up(key === 'Space' ? ' ' : key); }

  typeText(text) { return this.page.keyboard.type(text); }

  async drag(from, to) {
    await this.page.mouse.move(from.x, from.y);
    await this.page.mouse.down();
    await this.page.mouse.move(to.x, to.y, { steps: 8 });
    await this.page.mouse.up();
  }

  close() { return this.context.close(); }
}

// ---- Chromium, through playwright-core -------------------------------------------------------

const kChromiumFlags = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

async function launchChromium({ browser: executablePath }) {
  const { chromium } = await testPackage('playwright-core');
  // playwright names the browser's process, the leader of its group, only in its log.
  let pid = null;
  const logger = {
    isEnabled: (name) => name === 'browser',
    log: (name, severity, message) => {
      pid ??= Number(/^<launched> pid=(\d+)/.exec(message)?.[1]) || null;
    },
  };
  const browser = await chromium.launch({
    executablePath, headless: true, chromiumSandbox: process.getuid?.() !== 0,
    args: kChromiumFlags, timeout: kStartMilliseconds, logger,
  });
  const kill = () => killGroup(pid);
  return {
    name: 'chromium',
    supports: () => true,
    async newPage({ viewport, phone = false, scripts = true, cpuSlowdown = 1 } = {}) {
      // The phone held upright, or as the viewport says (sideways).
      const context = await browser.newContext({ javaScriptEnabled: scripts,
        ...(phone ? { ...kPhone, ...(viewport && {
          viewport: { width: viewport.width, height: viewport.height } }) } : {
          viewport: { width: (viewport ?? kDefaultViewport).width,
            height: (viewport ?? kDefaultViewport).height },
          deviceScaleFactor: viewport?.deviceScaleFactor ?? 1,
        }) });
      const page = await context.newPage();
      if (cpuSlowdown !== 1) {
        const session = await context.newCDPSession(page);
        await session.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
      }
      return new ChromiumPage(context, page, phone);
    },
    close: () => bounded(browser.close(), kStopMilliseconds, 'Chromium\'s close').catch(kill),
    kill,
  };
}

class ChromiumPage extends ContextPage {
  constructor(context, page, phone) {
    super(context, page);
    this.phone = phone;
  }

  click(selector) { return this.page.locator(selector).click(); }

  tap(selector) {
    const target = this.page.locator(selector);
    return this.phone ? target.tap() : target.click();
  }

  screenshot() { return this.page.screenshot(); }

  async #cdp() {
    this.session ??= await this.context.newCDPSession(this.page);
    return this.session;
  }

  async setViewport({ width, height, deviceScaleFactor }) {
    if (deviceScaleFactor === undefined) {
      await this.page.setViewportSize({ width, height });
      return;
    }
    const session = await this.#cdp();
    await session.send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor, mobile: this.phone });
  }

  setOffline(offline) { return this.context.setOffline(offline); }

  // One change of a soft keyboard on Android: a keydown of key code 229, the change itself as
  // the browser's own input events, and the keyup.
  async softKeyboard({ insertText, compose, command }) {
    if (!this.phone) throw new Unsupported('a soft keyboard needs the phone');
    const session = await this.#cdp();
    const key = { windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified' };
    await session.send('Input.dispatchKeyEvent',
      { type: 'rawKeyDown', ...key, ...(command ? { commands: [command] } : {}) });
    if (compose !== undefined) {
      await session.send('Input.imeSetComposition',
        { text: compose, selectionStart: compose.length, selectionEnd: compose.length });
    }
    if (insertText !== undefined) await session.send('Input.insertText', { text: insertText });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  }
}

// ---- Firefox, through puppeteer-core over WebDriver BiDi -------------------------------------

const kFirefoxPreferences = {
  'app.update.enabled': false,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.update.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'toolkit.telemetry.enabled': false,
  'media.autoplay.default': 0,
};

async function launchFirefox({ browser: executablePath }) {
  const { default: puppeteer } = await testPackage('puppeteer-core');
  const profile = mkdtempSync(join(tmpdir(), 'zemparoline-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath, headless: true,
    userDataDir: profile, extraPrefsFirefox: kFirefoxPreferences,
    // A loaded machine starts Firefox slowly.
    timeout: kStartMilliseconds, protocolTimeout: kStartMilliseconds,
  });
  // puppeteer starts Firefox as the leader of a process group.
  const kill = () => killGroup(browser.process()?.pid);
  return {
    name: 'firefox',
    supports: (feature) => !['phone', 'scriptsOff'].includes(feature),
    async newPage({ viewport = kDefaultViewport, phone = false, scripts = true,
      cpuSlowdown = 1 } = {}) {
      if (phone) throw new Unsupported('phone emulation is Chromium\'s');
      if (!scripts) throw new Unsupported('turning scripts off is Chromium\'s');
      if (cpuSlowdown !== 1) throw new Unsupported('a slower processor is Chromium\'s');
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ deviceScaleFactor: 1, ...viewport });
      return new PuppeteerPage(context, page);
    },
    async close() {
      await bounded(browser.close(), kStopMilliseconds, 'Firefox\'s close').catch(kill);
      rmSync(profile, { recursive: true, force: true });
    },
    kill,
  };
}

class PuppeteerPage extends ContextPage {
  // puppeteer's reload pairs the reload with the navigation events Firefox sends for it. With a
  // beforeunload prompt in between, Firefox reports the navigation's start on the prompt's own
  // account, without its address, after the prompt has opened and while the accept is on its
  // way; under load that reload once waited out its 30 s. So the document that is left is
  // marked and the page reloads itself, and the wait is for a new document loaded in its place.
  async reload() {
    await this.page.evaluate(() => {
      window.__harnessLeft = true;
      setTimeout(() => location.reload(), 0);
    });
    await until('the page to reload', async () => {
      try {
        return await this.page.evaluate(() =>
          !window.__harnessLeft && document.readyState === 'complete');
      } catch {
        // The document went while it was asked.
        return false;
      }
    }, 30_000);
  }

  click(selector) { return this.page.click(selector); }

  tap(selector) { return this.page.click(selector); }

  async screenshot() { return Buffer.from(await this.page.screenshot()); }

  setViewport({ width, height, deviceScaleFactor = 1 }) {
    return this.page.setViewport({ width, height, deviceScaleFactor });
  }

  setOffline(offline) { return this.page.setOfflineMode(offline); }

  softKeyboard() { throw new Unsupported('a soft keyboard needs the phone, Chromium\'s'); }
}

// ---- WebKitGTK, through WebKitWebDriver ------------------------------------------------------

export function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

async function until(what, check, timeoutMilliseconds) {
  const end = Date.now() + timeoutMilliseconds;
  for (;;) {
    if (await check()) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The children of the tests that have not ended yet.
const running = new Set();

// Ends a child of the tests when they end, even when they end without stopping it (a test that
// hung), with the processes it started.
export function endsWithTheTests(child) {
  const end = () => killGroup(child.pid);
  running.add(child);
  process.once('exit', end);
  child.once('exit', () => {
    running.delete(child);
    process.off('exit', end);
  });
  return child;
}

// Ends every child of the tests still running, and says which of them no test had ended.
export function endLeftoverChildren() {
  const left = [...running].filter((child) => !ended.has(child.pid))
    .map((child) => child.spawnargs.join(' '));
  for (const child of running) killGroup(child.pid);
  return left;
}

// A display of its own, from Xvfb: resolves with { display, stop() }.
function startXvfb(xvfb) {
  const args = ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'];
  const server = endsWithTheTests(spawn(xvfb, args,
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] }));
  return new Promise((done, fail) => {
    let text = '';
    server.once('error', fail);
    server.once('exit', (status) => fail(new Error(`Xvfb ended with status ${status}`)));
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        server.removeAllListeners('exit');
        done({ display: `:${text.trim()}`, stop: () => killGroup(server.pid) });
      }
    });
  });
}

// The ports on which a process listens on 127.0.0.1 (or on every address): its sockets matched
// to the listening entries of the TCP table; null where there is no /proc to ask.
export function listeningPorts(pid) {
  if (!existsSync('/proc/self/net/tcp')) return null;
  const ports = new Set();
  try {
    const sockets = new Set();
    for (const fd of readdirSync(`/proc/${pid}/fd`)) {
      try {
        const inode = /^socket:\[(\d+)\]$/.exec(readlinkSync(`/proc/${pid}/fd/${fd}`))?.[1];
        if (inode) sockets.add(inode);
      } catch {
        // Closed meanwhile.
      }
    }
    for (const line of readFileSync(`/proc/${pid}/net/tcp`, 'utf8').split('\n').slice(1)) {
      const fields = line.trim().split(/\s+/);
      const [address, port] = fields[1]?.split(':') ?? [];
      const local = ['0100007F', '7F000001', '00000000'].includes(address);
      if (fields[3] === '0A' && local && sockets.has(fields[9])) ports.add(parseInt(port, 16));
    }
  } catch {
    // The process has ended: it listens on nothing.
  }
  return ports;
}

// WebKitWebDriver on a port the system picked. The port is free when picked but not held, so
// another process may take it before the driver does, and then answer its /status: the driver
// is used only once it is seen listening on the port itself, and else started again on another.
// `pickPort` is for the tests.
export async function startWebKitDriver(driver, display, { pickPort = freePort } = {}) {
  for (let attempt = 1; ; ++attempt) {
    const port = await pickPort();
    // A group of its own, so that the browser it starts ends with it.
    const child = endsWithTheTests(spawn(driver, [`--port=${port}`, '--host=local'],
      { env: { ...process.env, DISPLAY: display }, stdio: 'ignore', detached: true }));
    let ended = null;
    child.once('exit', (status, signal) => {
      ended = new Error(`WebKitWebDriver ended at its start on port ${port} ` +
        `(${signal ?? `status ${status}`})`);
    });
    const address = `http://127.0.0.1:${port}`;
    const answers = async () => {
      try {
        return (await fetch(`${address}/status`)).ok;
      } catch {
        return false;
      }
    };
    try {
      await until(`WebKitWebDriver on port ${port}`, async () => {
        if (ended) throw ended;
        const ports = listeningPorts(child.pid);
        return (ports === null || ports.has(port)) && await answers();
      }, 30_000);
      // Its /status may have come from another process just before it ended.
      if (ended) throw ended;
      return { address, pid: child.pid, stop: () => killGroup(child.pid) };
    } catch (error) {
      killGroup(child.pid);
      if (attempt === 5) throw error;
    }
  }
}

const kWebDriverKeys = {
  Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004', Escape: '\uE00C', Space: ' ',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Insert: '\uE016', Delete: '\uE017', Home: '\uE011', End: '\uE010', PageUp: '\uE00E',
  PageDown: '\uE00F', Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Meta: '\uE03D',
  ...Object.fromEntries(Array.from({ length: 12 }, (_, index) =>
    [`F${index + 1}`, String.fromCharCode(0xe031 + index)])),
};

function webDriverKey(key) {
  if (kWebDriverKeys[key]) return kWebDriverKeys[key];
  if ([...key].length === 1) return key;
  throw new Error(`no WebDriver key for "${key}"`);
}

async function launchWebKit({ browser: driverPath, xvfb, miniBrowser }) {
  const { Builder, By } = await testPackage('selenium-webdriver');
  const display = xvfb ? await startXvfb(xvfb) : { display: process.env.DISPLAY, stop() {} };
  let driverServer;
  let driver;
  try {
    driverServer = await startWebKitDriver(driverPath, display.display);
    const options = { args: ['--automation'] };
    if (miniBrowser) options.binary = miniBrowser;
    driver = new Builder().usingServer(driverServer.address).withCapabilities({
      browserName: 'MiniBrowser', unhandledPromptBehavior: 'accept',
      'webkitgtk:browserOptions': options,
    }).build();
    await bounded(driver.getSession(), kStartMilliseconds, 'WebKitWebDriver\'s new session');
  } catch (error) {
    driverServer?.stop();
    display.stop();
    throw error;
  }
  const kill = () => {
    driverServer.stop();
    display.stop();
  };
  // The browser's frame around the viewport, measured once.
  let frame = null;
  return {
    name: 'webkit',
    // Its WebDriver sessions keep no HTTP cache: every fetch goes to the server in full.
    supports: (feature) => !['phone', 'deviceScaleFactor', 'nativeOffline', 'scriptsOff',
      'httpCache'].includes(feature),
    async newPage({ viewport = kDefaultViewport, phone = false, scripts = true,
      cpuSlowdown = 1 } = {}) {
      if (phone) throw new Unsupported('phone emulation is Chromium\'s');
      if (!scripts) throw new Unsupported('turning scripts off is Chromium\'s');
      if (cpuSlowdown !== 1) throw new Unsupported('a slower processor is Chromium\'s');
      const page = new WebKitPage(driver, By, () => frame, (value) => { frame = value; });
      await page.setViewport(viewport);
      return page;
    },
    async close() {
      await bounded(driver.quit(), kStopMilliseconds, 'WebKitWebDriver\'s quit').catch(() => {});
      kill();
    },
    kill,
  };
}

// The one window of the session: a new page replaces the last one.
class WebKitPage {
  dialogs = [];

  constructor(driver, By, frame, setFrame) {
    this.driver = driver;
    this.By = By;
    this.frame = frame;
    this.setFrame = setFrame;
  }

  goto(url) { return this.driver.get(url); }

  reload() { return this.driver.navigate().refresh(); }

  async evaluate(fn, arg) {
    const result = await this.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(arguments[0])).then(
        (value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error && error.stack || error) }));`, arg ?? null);
    if (result.error !== undefined) throw new Error(`in the page: ${result.error}`);
    return result.value;
  }

  keyDown(key) { return this.driver.actions().keyDown(webDriverKey(key)).perform(); }

  keyUp(key) { return this.driver.actions().keyUp(webDriverKey(key)).perform(); }

  typeText(text) { return this.driver.actions().sendKeys(text).perform(); }

  async click(selector) {
    await (await this.driver.findElement(this.By.css(selector))).click();
  }

  tap(selector) { return this.click(selector); }

  drag(from, to) {
    const actions = this.driver.actions();
    const at = ({ x, y }) => ({ x: Math.round(x), y: Math.round(y), origin: 'viewport' });
    return actions.move(at(from)).press().move({ ...at(to), duration: 200 }).release().perform();
  }

  async screenshot() { return Buffer.from(await this.driver.takeScreenshot(), 'base64'); }

  // The window's size less the browser's frame around the viewport.
  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    if (deviceScaleFactor !== 1) throw new Unsupported('WebKitGTK\'s driver cannot set the scale');
    if (!this.frame()) {
      const window = this.driver.manage().window();
      await window.setRect({ width, height });
      const inner = await this.driver.executeScript('return [innerWidth, innerHeight]');
      this.setFrame({ width: width - inner[0], height: height - inner[1] });
    }
    const frame = this.frame();
    await this.driver.manage().window()
      .setRect({ width: width + frame.width, height: height + frame.height });
  }

  setOffline() { throw new Unsupported('WebKitGTK\'s driver has no offline mode'); }

  softKeyboard() { throw new Unsupported('a soft keyboard needs the phone, Chromium\'s'); }

  async close() {
    await this.driver.get('about:blank').catch(() => {});
  }
}
