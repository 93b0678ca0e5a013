// What the page adds to the console: nothing lost at the end, keys pressed during the search,
// long pastes and their bells, selection and copy, what a screen reader hears, a phone's
// keyboard and the keys on the screen, and text that stays legible on a phone.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { describeEngines, waitFor } from './browser.mjs';
import { kChain, kTimeLine, pageFixture } from './page_fixture.mjs';

const kPuzzle = ['3', '7', '2', '9', '1', '4', '347'];

describeEngines('the page for everyone', { timeout: 240_000 }, (engine) => {
  const fixture = pageFixture(engine);
  let screen;
  const openPage = async (options) => {
    screen = await fixture.open(options);
    return screen;
  };
  const closePage = () => fixture.close();

  const run = () => screen.runState();
  const focused = () => screen.evaluate(() => document.activeElement?.id);
  const waitForRun = (state) => screen.waitForRunState(state);
  const isShown = (selector) => screen.evaluate((chosen) => {
    const element = document.querySelector(chosen);
    return Boolean(element) && !element.hidden && element.getClientRects().length > 0;
  }, selector);

  async function solve(lines = kPuzzle) {
    for (const line of lines) {
      await screen.type(line);
      await screen.press('Enter');
    }
    await screen.waitForRow(20, kTimeLine);
  }

  test('the last screen stays: keys after the end, held or typed, start nothing', async () => {
    await openPage();
    await solve();
    await screen.press('x');
    await waitForRun('ended');
    const rows = await screen.rows();
    assert.equal(await focused(), 'keys', 'the focus stays where it was');

    // A held Enter, a double press, typing: nothing happens.
    const keyboard = { down: (key) => screen.keyDown(key), up: (key) => screen.keyUp(key) };
    await keyboard.down('Enter');
    for (let repeat = 0; repeat < 3; ++repeat) await keyboard.down('Enter');
    await keyboard.up('Enter');
    await screen.press('Enter', 'Enter', '5', 'Space');
    assert.equal(await run(), 'ended');
    assert.deepEqual(await screen.rows(), rows);

    // Tab reaches the button; a key that was already down when it got there does not press it.
    await keyboard.down('Enter');
    await screen.press('Tab');
    assert.equal(await focused(), 'again');
    await keyboard.down('Enter');
    await keyboard.up('Enter');
    assert.equal(await run(), 'ended');
    assert.deepEqual(await screen.rows(), rows);
    // A fresh Enter on it does.
    await screen.press('Enter');
    await waitForRun('running');
    await screen.waitForRow(12, '');
    await screen.waitForPanel();
    await closePage();
  });

  test('leaving a puzzle in progress asks first; a fresh or finished one does not',
    async (context) => {
      if (engine === 'webkit') {
        context.skip('WebKitWebDriver answers the prompt without telling');
        return;
      }
      await openPage();
      await screen.reload();
      await screen.waitForPanel();
      assert.deepEqual(screen.dialogs(), [], 'asked with nothing typed');
      await screen.type('3');
      await screen.waitForRow(2, ' 1. BROJ  ?   3');
      await screen.reload();
      await screen.waitForPanel();
      assert.deepEqual(screen.dialogs().map((dialog) => dialog.split(':')[0]), ['beforeunload']);
      await solve();
      await screen.press('Space');
      await waitForRun('ended');
      await screen.reload();
      await screen.waitForPanel();
      assert.equal(screen.dialogs().length, 1, 'asked after the end');
      await closePage();
    });

  // Keys whose events happen during the search but reach the page after it: events dispatched
  // once the program has taken the Enter, the first with the Enter's own time stamp, the
  // `late` one with a time after the wait began. Some engines' event clocks tick in whole
  // milliseconds, and this search can begin and end within one tick: a stamp later than the
  // Enter's might then lie after the wait's start. `window.runAfterKeys` is the run's state once
  // they have done whatever they do.
  const keysAfterTheSearch = (late) => screen.evaluate((withLate) => {
    window.armed = true;
    const press = (key, keyCode, timeStamp) => {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
      Object.defineProperty(event, 'keyCode', { value: keyCode });
      Object.defineProperty(event, 'timeStamp', { value: timeStamp });
      document.getElementById('keys').dispatchEvent(event);
    };
    addEventListener('keydown', (enter) => {
      if (!window.armed || enter.key !== 'Enter' || !document.getElementById('screen')
        .querySelectorAll('.row')[8].textContent.includes('347')) return;
      window.armed = false;
      setTimeout(() => {
        press(' ', 32, enter.timeStamp);
        if (withLate) press('x', 88, new Event('now').timeStamp + 1);
        setTimeout(() => { window.runAfterKeys = document.documentElement.dataset.run; }, 0);
      }, 0);
    }, true);
  }, late);
  const runAfterKeys = () => waitFor('the keys taken', () =>
    screen.evaluate(() => window.runAfterKeys), () => screen.screen());

  test('a key pressed while the search ran is queued before the wait and does not end it',
    async () => {
      await openPage();
      await keysAfterTheSearch(false);
      await solve();
      assert.equal(await runAfterKeys(), 'running', 'the key ended the wait');
      // A key pressed during the wait ends it.
      await screen.press('Space');
      await waitForRun('ended');
      assert.deepEqual((await screen.rows()).slice(11, 16), kChain);
      await closePage();
    });

  test('a key pressed as the wait began ends it, behind one queued during the search',
    async () => {
      await openPage();
      await keysAfterTheSearch(true);
      await solve();
      assert.equal(await runAfterKeys(), 'ended', 'the later key did not end the wait');
      assert.deepEqual((await screen.rows()).slice(11, 16), kChain);
      await closePage();
    });

  test('keys typed after a click beside the screen still go to the program', async () => {
    await openPage();
    await screen.evaluate(() => document.getElementById('keys').blur());
    assert.equal(await focused(), '', 'nothing has the focus');
    await screen.type('7');
    await screen.waitForRow(2, ' 1. BROJ  ?   7');
    assert.equal(await focused(), 'keys');
    await closePage();
  });

  test('a 1 MB paste fills the line, merges its bells, and the page answers keys after it',
    async () => {
      await openPage();
      await screen.paste('1'.repeat(1 << 20));
      await screen.waitForRow(5, /^1+$/, 30_000);
      const rows = await screen.rows();
      assert.equal(rows.slice(1, 6).join('').replace(' 1. BROJ  ?   ', ''), '1'.repeat(255));
      const bells = Number(await screen.evaluate(() => document.documentElement.dataset.bells));
      assert.ok(bells >= 1 && bells < 1000, `${bells} tones for 1,048,321 refused characters`);
      await screen.press('Escape');
      await screen.waitForRow(2, ' 1. BROJ  ?');
      await screen.type('5');
      await screen.waitForRow(2, ' 1. BROJ  ?   5');
      await closePage();
    });

  // The chain's rows by the mouse, from the start of row 12 to column 16 of row 16.
  async function dragOverChain() {
    const start = await screen.cellCenter(12, 1);
    const end = await screen.cellCenter(16, 16);
    const cell = (await screen.cellCenter(12, 2)).x - start.x;
    await screen.drag({ x: start.x - cell * 0.3, y: start.y }, end);
  }

  // The text a copy gives: the page's handler fills the event's clipboard.
  function copiedText() {
    let text = null;
    document.addEventListener('copy', (event) => {
      text = event.clipboardData.getData('text/plain');
    }, { once: true });
    const data = new DataTransfer();
    const copy = new ClipboardEvent('copy', { clipboardData: data, bubbles: true,
      cancelable: true });
    // Firefox leaves out the data given to the constructor.
    if (!copy.clipboardData) Object.defineProperty(copy, 'clipboardData', { value: data });
    document.getSelection().anchorNode.parentElement.dispatchEvent(copy);
    return text;
  }

  // Window sizes, and a display that scales the page by 1.5 (where the engine can set one).
  for (const [width, height, deviceScaleFactor = 1] of
    [[1280, 800], [640, 480], [1920, 1200], [1280, 800, 1.5]]) {
    test(`the mouse selects the chain and a copy gives its rows, at ${width} x ${height}` +
      (deviceScaleFactor === 1 ? '' : ` scaled by ${deviceScaleFactor}`), async (context) => {
        if (deviceScaleFactor !== 1 && !fixture.browser.supports('deviceScaleFactor')) {
          context.skip('this engine\'s driver cannot scale the page');
          return;
        }
        await openPage({ viewport: { width, height, deviceScaleFactor } });
        await solve();
        await dragOverChain();
        const selected = await screen.evaluate(() => document.getSelection().toString());
        assert.deepEqual(selected.split('\n').map((line) => line.trimEnd()), kChain);
        assert.equal(await screen.evaluate(copiedText), kChain.join('\n'));
        await closePage();
      });
  }

  test('a screen reader hears each prompt, each entered line, the chain and the report',
    async () => {
      await openPage();
      const spoken = () => screen.evaluate(() => document.getElementById('spoken').textContent);
      const attribute = (id, name) => screen.evaluate(([element, attributeName]) =>
        document.getElementById(element).getAttribute(attributeName), [id, name]);
      assert.equal(await attribute('spoken', 'aria-live'), 'polite');
      assert.match(await spoken(), /Zemparoline, verzija 2\.1/);
      assert.match(await spoken(), /1\. BROJ \?$/);
      await screen.type('3');
      await screen.press('Enter');
      await waitFor('the echo and the next prompt', async () =>
        (await spoken()) === '1. BROJ = 3\n2. BROJ ?', () => screen.screen());
      await solve(kPuzzle.slice(1));
      await waitFor('the chain and the time', async () => {
        const lines = (await spoken()).split('\n');
        return kChain.every((line) => lines.includes(line.trim())) &&
          lines.some((line) => /^T = [0-9.]+ s$/.test(line));
      }, () => screen.screen());
      // The controls speak Croatian.
      assert.match(await attribute('keys', 'aria-label'), /Unos/);
      assert.match(await attribute('screen', 'aria-label'), /Zaslon/);
      await closePage();
    });

  test('a phone keyboard types through its input events, each change once', async () => {
    await openPage();
    // What phone keyboards send: a keydown of 229, then the change as an input event, one that
    // can be cancelled or one made already; a composition; Backspace and Enter as input types.
    const phone = (steps) => screen.evaluate((list) => {
      const field = document.getElementById('keys');
      const fire = (type, init, Type = InputEvent) => field.dispatchEvent(new Type(type,
        { bubbles: true, ...init }));
      for (const [kind, data] of list) {
        fire('keydown', { key: 'Unidentified', keyCode: 229 }, KeyboardEvent);
        if (kind === 'cancelled') {
          const inputType = { '\n': 'insertLineBreak', '\b': 'deleteContentBackward' }[data] ??
            'insertText';
          fire('beforeinput', { inputType, data, cancelable: true });
        } else if (kind === 'made') {
          fire('beforeinput', { inputType: 'insertText', data, cancelable: false });
          field.value += data;
          fire('input', { inputType: 'insertText', data });
        } else if (kind === 'deleted') {
          fire('beforeinput', { inputType: 'deleteContentBackward', cancelable: false });
          field.value = '';
          fire('input', { inputType: 'deleteContentBackward' });
        } else if (kind === 'composed') {
          fire('compositionstart', { data: '' }, CompositionEvent);
          for (let length = 1; length <= data.length; ++length) {
            fire('beforeinput', { inputType: 'insertCompositionText', data: data.slice(0, length),
              isComposing: true, cancelable: false });
            field.value = ` ${data.slice(0, length)}`;
            fire('input', { inputType: 'insertCompositionText', data: data.slice(0, length),
              isComposing: true });
          }
          fire('compositionend', { data }, CompositionEvent);
          fire('input', { inputType: 'insertCompositionText', data });
        }
      }
    }, steps);
    await phone([['cancelled', '3'], ['made', '4'], ['composed', '56']]);
    await screen.waitForRow(2, ' 1. BROJ  ?   3456');
    await phone([['deleted'], ['cancelled', '\b'], ['made', '7']]);
    await screen.waitForRow(2, ' 1. BROJ  ?   347');
    await phone([['deleted'], ['deleted'], ['cancelled', '\n']]);
    await screen.waitForRow(2, ' 1. BROJ  =     3');
    await screen.waitForRow(3, ' 2. BROJ  ?');
    await closePage();
  });

  test('the keys on the screen: large, in Croatian, every editing key and the break', async () => {
    await openPage();
    assert.equal(await isShown('#touch-keys'), false, 'shown on a desktop');
    await screen.click('#touch-toggle');
    const boxes = await screen.evaluate(() => [...document.querySelectorAll('#touch-keys button')]
      .map((key) => key.getBoundingClientRect()).map(({ width, height }) => ({ width, height })));
    assert.equal(boxes.length, 14);
    for (const box of boxes) {
      assert.ok(box.width >= 44 && box.height >= 44, `a key of ${box.width} x ${box.height}`);
    }
    const tap = (name) => screen.tap(`#touch-keys button[aria-label^="${name}"]`);
    assert.equal(await focused(), 'keys', 'the keys leave the focus in the field');
    await screen.type('89');
    await tap('Poč:');
    await tap('Del:');
    await screen.waitForRow(2, ' 1. BROJ  ?   9');
    const shape = () => screen.evaluate(() => document.getElementById('screen').dataset
      .cursorShape);
    await tap('Ins:');
    await screen.waitFor('the insert cursor', async () => (await shape()) === 'insert');
    await screen.type('1');
    await tap('Kraj:');
    await tap('Lijevo');
    await tap('Desno');
    await tap('Briši lijevo');
    await screen.waitForRow(2, ' 1. BROJ  ?   1');
    await screen.type('0 2');
    await tap('Riječ lijevo');
    await tap('Briši do kraja');
    await screen.waitForRow(2, ' 1. BROJ  ?   10');
    await tap('Riječ lijevo');
    await tap('Riječ desno');
    await tap('Tab ');
    await screen.waitForRow(2, ' 1. BROJ  ?   10');
    await tap('Unos retka');
    await screen.waitForRow(2, ' 1. BROJ  =    10');
    assert.equal(await shape(), 'overwrite', 'the next line starts in overwrite');
    await screen.type('77');
    await tap('Esc:');
    await screen.waitForRow(3, ' 2. BROJ  ?');
    await screen.type('6');
    await tap('Prekid');
    await screen.waitForRow(3, ' 2. BROJ  ?   6*Break*');
    await closePage();
  });

  test('after the end the keys on the screen are disabled, and look it, until a new puzzle',
    async () => {
      await openPage();
      await screen.click('#touch-toggle');
      const keyStates = () => screen.evaluate(() =>
        [...document.querySelectorAll('#touch-keys button')].map((key) =>
          `${key.disabled} ${getComputedStyle(key).color}`));
      const running = await keyStates();
      assert.ok(running.every((state) => state.startsWith('false')), 'disabled while running');
      await solve();
      await screen.press('Space');
      await waitForRun('ended');
      const ended = await keyStates();
      assert.ok(ended.every((state, index) => state.startsWith('true') &&
        state !== running[index].replace('false', 'true')), `not shown so: ${ended}`);
      const rows = await screen.rows();
      // The drivers refuse to press a disabled button; the page is asked as a click would.
      await screen.evaluate(() => {
        for (const key of document.querySelectorAll('#touch-keys button')) key.click();
      });
      assert.deepEqual(await screen.rows(), rows);
      assert.equal(await run(), 'ended');
      await screen.click('#again');
      await screen.waitForPanel();
      assert.deepEqual(await keyStates(), running);
      await closePage();
    });

  test('a phone types with its own keyboard and the keys on the screen', async (context) => {
    if (!fixture.browser.supports('phone')) {
      context.skip('no phone in this engine');
      return;
    }
    await openPage({ phone: true });
    assert.ok(await isShown('#touch-keys'), 'the keys on a touch screen');
    assert.equal(await screen.evaluate(() => document.getElementById('keys').inputMode),
      'numeric');
    await screen.tap('#screen');
    await screen.softType('34');
    await screen.waitForRow(2, ' 1. BROJ  ?   34');
    await screen.softBackspace();
    await screen.waitForRow(2, ' 1. BROJ  ?   3');
    await screen.softCompose('56');
    await screen.waitForRow(2, ' 1. BROJ  ?   356');
    await screen.tap('#touch-keys button[aria-label^="Poč:"]');
    await screen.tap('#touch-keys button[aria-label^="Del:"]');
    await screen.waitForRow(2, ' 1. BROJ  ?   56');
    await screen.tap('#touch-keys button[aria-label^="Esc:"]');
    await screen.waitForRow(2, ' 1. BROJ  ?');
    await screen.softType('7');
    await screen.softEnter();
    await screen.waitForRow(2, ' 1. BROJ  =     7');
    const fontSize = await screen.evaluate(() =>
      parseFloat(getComputedStyle(document.getElementById('screen')).fontSize));
    assert.ok(fontSize >= 12, `text of ${fontSize} px`);
    await closePage();
  });

  test('text stays legible on a phone: 12 px at least, the view following the cursor',
    async () => {
      await openPage();
      const fontSize = () => screen.evaluate(() =>
        parseFloat(getComputedStyle(document.getElementById('screen')).fontSize));
      await screen.setViewport({ width: 844, height: 390 });
      await waitFor('the font for landscape', async () => (await fontSize()) >= 12,
        () => screen.screen());
      // Down to the chain's rows and the time line, the view follows the cursor, by the next
      // frame.
      const rowInView = (row) => screen.evaluate(async (number) => {
        await new Promise((resolve) => { requestAnimationFrame(resolve); });
        const box = document.querySelectorAll('#screen > .row')[number - 1]
          .getBoundingClientRect();
        const view = document.getElementById('console').getBoundingClientRect();
        return box.top >= view.top && box.bottom <= view.bottom;
      }, row);
      await solve();
      assert.ok(await rowInView(20), 'the time line in view');
      await screen.press('x');
      await waitForRun('ended');
      await screen.click('#again');
      await screen.waitForPanel();
      await screen.setViewport({ width: 390, height: 844 });
      await waitFor('the font for portrait', async () => (await fontSize()) === 12,
        () => screen.screen());
      // The cursor goes out to column 80 and back; the view keeps it in sight.
      const cursorInView = () => screen.evaluate(async () => {
        await new Promise((resolve) => { requestAnimationFrame(resolve); });
        const cursor = document.getElementById('cursor').getBoundingClientRect();
        const view = document.getElementById('console').getBoundingClientRect();
        return cursor.left >= view.left && cursor.right <= view.right;
      });
      await screen.type('1'.repeat(66));
      await waitFor('the cursor at the end of the row', async () =>
        (await screen.cursor())[1] === 80, () => screen.screen());
      assert.ok(await cursorInView(), 'the cursor at column 80 in view');
      await screen.press('Home');
      await waitFor('the cursor back', async () => (await screen.cursor())[1] === 15,
        () => screen.screen());
      assert.ok(await cursorInView(), 'the cursor at column 15 in view');
      await closePage();
    });
});
