// The page's layout: the screen's box final from the first layout (nothing shifts while the
// font and the program arrive), a phone held sideways, a soft keyboard open over the page, the
// page without scripts, and the line that tells a keyboard user how to leave the screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { describeEngines } from './browser.mjs';
import { pageFixture } from './page_fixture.mjs';

// Runs in the page before its scripts: the screen's box once the document is parsed (before
// any deferred script or module has run) and at every frame after, and in engines that report
// them the layout shifts.
function recordLayout() {
  const record = { frames: [], shifts: null, parsed: null, stopped: false };
  window.layoutRecord = record;
  const box = () => {
    const screen = document.getElementById('screen');
    if (!screen) return null;
    const { left, top, width, height } = screen.getBoundingClientRect();
    return { left, top, width, height, fontSize: getComputedStyle(screen).fontSize,
      window: `${innerWidth} x ${innerHeight}` };
  };
  window.layoutBox = box;
  document.addEventListener('readystatechange', () => {
    if (document.readyState === 'interactive') record.parsed = box();
  });
  const frame = () => {
    const seen = box();
    if (seen) record.frames.push(seen);
    if (!record.stopped) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  if (PerformanceObserver.supportedEntryTypes?.includes('layout-shift')) {
    record.shifts = [];
    new PerformanceObserver((entries) => {
      for (const entry of entries.getEntries()) {
        record.shifts.push({ value: entry.value, moved: entry.sources.map((source) =>
          source.node?.id || source.node?.nodeName || '?') });
      }
    }).observe({ type: 'layout-shift', buffered: true });
  }
}

// Runs in the page: the record once the font has loaded and two more frames have been drawn.
async function finishedLayout() {
  await document.fonts.ready;
  await new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  });
  const record = window.layoutRecord;
  record.stopped = true;
  return record;
}

// Runs in the page: the screen's box with what follows its holder's room taken out, as a frame
// drawn while the page is still being parsed has it.
function boxBeforeTheRest() {
  const room = document.getElementById('console-room');
  const rest = [];
  for (let node = room.nextSibling; node; node = node.nextSibling) rest.push(node);
  for (const node of rest) node.remove();
  const box = window.layoutBox();
  room.after(...rest);
  return box;
}

// Runs in the page, at its next frame (by which the screen has followed the cursor): the boxes
// of the screen, the holder, the keys on the screen and the cursor, and whether the page and
// the holder scroll.
async function layout() {
  await new Promise((resolve) => { requestAnimationFrame(resolve); });
  const rect = (element) => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { left, top, right, bottom };
  };
  const holder = document.getElementById('console');
  const rows = [...document.querySelectorAll('#screen > .row')];
  const keys = [...document.querySelectorAll('#touch-keys button')];
  return {
    viewport: { width: innerWidth, height: innerHeight },
    fontSize: parseFloat(getComputedStyle(document.getElementById('screen')).fontSize),
    holder: rect(holder),
    holderScrolls: holder.scrollHeight > holder.clientHeight + 1,
    pageScrolls: document.scrollingElement.scrollHeight > innerHeight + 1,
    screen: rect(document.getElementById('screen')),
    firstRow: rect(rows[0]),
    lastRow: rect(rows[24]),
    cursor: rect(document.getElementById('cursor')),
    keys: keys.map(rect),
  };
}

const within = (inner, outer, slack = 0.5) => inner.left >= outer.left - slack &&
  inner.right <= outer.right + slack && inner.top >= outer.top - slack &&
  inner.bottom <= outer.bottom + slack;

// The window sizes the page's tests use, and a phone held upright and sideways.
const kLoads = [
  { viewport: { width: 1024, height: 768 } },
  { viewport: { width: 1280, height: 800 } },
  { viewport: { width: 640, height: 480 } },
  { viewport: { width: 1600, height: 1000 } },
  { viewport: { width: 1920, height: 1200 } },
  { viewport: { width: 844, height: 390 } },
  { phone: true },
  { phone: true, viewport: { width: 844, height: 390 } },
];

function describeLoad({ viewport, phone }) {
  const size = viewport ? `${viewport.width} x ${viewport.height}` : 'upright';
  return phone ? `a phone ${viewport ? `held sideways, ${size}` : size}` : size;
}

describeEngines('the page\'s layout', { timeout: 240_000 }, (engine) => {
  const fixture = pageFixture(engine);

  for (const load of kLoads) {
    test(`nothing moves while the page loads, at ${describeLoad(load)}`, async (context) => {
      if (load.phone && !fixture.browser.supports('phone')) {
        context.skip('no phone in this engine');
        return;
      }
      const screen = await fixture.open({ ...load, beforeLoad: recordLayout });
      const record = await screen.evaluate(finishedLayout);
      const final = record.frames.at(-1);
      assert.deepEqual(record.parsed, final, 'the box before the scripts ran');
      record.frames.forEach((frame, index) => {
        assert.deepEqual(frame, final, `the box of frame ${index + 1} of ${record.frames.length}`);
      });
      // A loaded machine draws frames while the page is parsed, before the rows below the
      // screen have arrived.
      assert.deepEqual(await screen.evaluate(boxBeforeTheRest), final,
        'the box before the rest of the page is parsed');
      if (record.shifts) assert.deepEqual(record.shifts, [], 'the layout shifts');
      await fixture.close();
    });
  }

  test('a phone held sideways shows all 25 rows, the keys beside them', async (context) => {
    if (!fixture.browser.supports('phone')) {
      context.skip('no phone in this engine');
      return;
    }
    const screen = await fixture.open({ phone: true, viewport: { width: 844, height: 390 } });
    const seen = await screen.evaluate(layout);
    assert.ok(seen.fontSize >= 12, `text of ${seen.fontSize} px`);
    assert.equal(seen.pageScrolls, false, 'the page scrolls');
    assert.equal(seen.holderScrolls, false, 'the screen scrolls');
    const view = { left: 0, top: 0, right: seen.viewport.width, bottom: seen.viewport.height };
    assert.ok(within(seen.firstRow, seen.holder) && within(seen.lastRow, seen.holder) &&
      within(seen.holder, view), 'rows 1 and 25 in view');
    assert.equal(seen.keys.length, 14);
    for (const key of seen.keys) {
      assert.ok(key.left >= seen.screen.right && within(key, view), 'a key beside the screen');
    }
    await fixture.close();
  });

  // A keyboard that overlays the page: the visual viewport shrinks, the window does not. The
  // harness stands in for the browser's visualViewport, which a test cannot shrink.
  function fakeVisualViewport() {
    const viewport = new EventTarget();
    Object.assign(viewport, { width: innerWidth, height: innerHeight, scale: 1, offsetTop: 0,
      offsetLeft: 0, pageTop: 0, pageLeft: 0 });
    Object.defineProperty(window, 'visualViewport', { value: viewport, configurable: true });
    window.openKeyboard = (height) => {
      viewport.height = innerHeight - height;
      viewport.dispatchEvent(new Event('resize'));
    };
  }

  // The VirtualKeyboard API's keyboard over the page: the visual viewport stays as it is.
  function fakeVirtualKeyboard() {
    const keyboard = new EventTarget();
    keyboard.boundingRect = new DOMRect(0, innerHeight, innerWidth, 0);
    Object.defineProperty(navigator, 'virtualKeyboard', { value: keyboard, configurable: true });
    window.openKeyboard = (height) => {
      keyboard.boundingRect = new DOMRect(0, innerHeight - height, innerWidth, height);
      keyboard.dispatchEvent(new Event('geometrychange'));
    };
  }

  async function expectTypingInView(screen, visibleHeight, { beside = false } = {}) {
    await screen.type('12345');
    await screen.waitForRow(2, ' 1. BROJ  ?   12345');
    const seen = await screen.waitFor('the page fitted', async () => {
      const now = await screen.evaluate(layout);
      return now.holder.bottom <= visibleHeight + 0.5 && now;
    });
    const view = { left: 0, top: 0, right: seen.viewport.width, bottom: visibleHeight };
    assert.ok(seen.fontSize >= 12, `text of ${seen.fontSize} px`);
    assert.ok(within(seen.cursor, seen.holder) && within(seen.cursor, view),
      'the cursor in view');
    assert.equal(seen.keys.length, 14);
    for (const key of seen.keys) {
      assert.ok(within(key, view), 'a key in view');
      if (beside) assert.ok(key.left >= seen.holder.right - 0.5, 'a key beside the screen');
    }
  }

  // What must come back once the keyboard has gone: the room, the text's size and the keys.
  const fitted = ({ fontSize, holder, holderScrolls, keys }) =>
    ({ fontSize, holder, holderScrolls, keys });

  async function expectLayoutBack(screen, before) {
    await screen.waitFor('the layout as before the keyboard', async () => {
      const now = fitted(await screen.evaluate(layout));
      return JSON.stringify(now) === JSON.stringify(before);
    });
  }

  test('a soft keyboard over the page leaves the row being typed and the keys in view',
    async () => {
      const screen = await fixture.open({ beforeLoad: fakeVisualViewport,
        viewport: { width: 400, height: 840 } });
      await screen.click('#touch-toggle');
      await screen.evaluate(() => window.openKeyboard(420));
      await expectTypingInView(screen, 420);
      await fixture.close();
    });

  test('a phone whose keyboard resizes the page keeps the row and the keys in view',
    async (context) => {
      if (!fixture.browser.supports('phone')) {
        context.skip('no phone in this engine');
        return;
      }
      const screen = await fixture.open({ phone: true });
      await screen.setViewport({ width: 390, height: 400 });
      await expectTypingInView(screen, 400);
      await fixture.close();
    });

  // A phone held sideways has little height left under a soft keyboard: the screen's text stays
  // legible, the row being typed in view, and the keys beside it. The phones: one of the
  // commonest sizes, a larger one, and one narrower than the screen at its smallest text.
  const kSidewaysKeyboards = [
    { width: 844, height: 390, left: 170 },
    { width: 915, height: 412, left: 190 },
    { width: 667, height: 375, left: 150 },
  ];

  // A touch phone where the engine has one, else a window of that size with the keys asked for
  // (before the keyboard comes: the button may not show beside it).
  async function openSideways({ width, height }, options = {}) {
    const phone = fixture.browser.supports('phone');
    const screen = await fixture.open({ ...options, phone, viewport: { width, height } });
    if (!phone) await screen.click('#touch-toggle');
    return screen;
  }

  // The two ways a browser tells of a keyboard over the page.
  const kKeyboardsOver = [
    { told: 'the visual viewport', beforeLoad: fakeVisualViewport },
    { told: 'the VirtualKeyboard API', beforeLoad: fakeVirtualKeyboard },
  ];

  for (const size of kSidewaysKeyboards) {
    const { width, height, left } = size;
    for (const { told, beforeLoad } of kKeyboardsOver) {
      test(`sideways at ${width} x ${height}, a soft keyboard over the page leaving ${left} px, ` +
        `told by ${told}`, async () => {
        const screen = await openSideways(size, { beforeLoad });
        const before = fitted(await screen.evaluate(layout));
        await screen.evaluate((covered) => window.openKeyboard(covered), height - left);
        await expectTypingInView(screen, left, { beside: true });
        await screen.evaluate(() => window.openKeyboard(0));
        await expectLayoutBack(screen, before);
        await fixture.close();
      });
    }

    test(`sideways at ${width} x ${height}, a soft keyboard that resizes the page to ${left} px`,
      async () => {
        const screen = await openSideways(size);
        const before = fitted(await screen.evaluate(layout));
        await screen.setViewport({ width, height: left });
        await expectTypingInView(screen, left, { beside: true });
        await screen.setViewport({ width, height });
        await expectLayoutBack(screen, before);
        await fixture.close();
      });
  }

  test('sideways with a soft keyboard open, the buttons after the end are in view',
    async () => {
      const screen = await openSideways({ width: 844, height: 390 });
      await screen.setViewport({ width: 844, height: 170 });
      for (const line of ['3', '7', '2', '9', '1', '4', '347']) {
        await screen.type(line);
        await screen.press('Enter');
      }
      await screen.waitForNewPuzzleOffer();
      const [again, copy] = await screen.evaluate(() => ['again', 'copy'].map((id) => {
        const { left, top, right, bottom } = document.getElementById(id).getBoundingClientRect();
        return { left, top, right, bottom };
      }));
      const view = { left: 0, top: 0, right: 844, bottom: 170 };
      assert.ok(within(again, view) && within(copy, view), 'the buttons in view');
      await fixture.close();
    });

  test('a line tells how to leave the screen; Shift+Tab does', async () => {
    const screen = await fixture.open();
    assert.match(await screen.evaluate(() =>
      document.getElementById('leave-hint').textContent), /Shift\+Tab/);
    await screen.press('Shift+Tab');
    assert.equal(await screen.evaluate(() => document.activeElement?.id), 'touch-toggle');
    await fixture.close();
  });

  test('without scripts only the message that they are needed shows', async (context) => {
    if (!fixture.browser.supports('scriptsOff')) {
      context.skip('this engine\'s driver cannot turn scripts off');
      return;
    }
    const screen = await fixture.browser.open({ scripts: false });
    const shown = await screen.evaluate(() => [...document.body.querySelectorAll('*')]
      .filter((element) => element.getClientRects().length > 0 &&
        [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE &&
          node.textContent.trim() !== ''))
      .map((element) => element.id || element.nodeName));
    assert.deepEqual(shown, ['noscript']);
    await screen.close();
  });
});
