// A puzzle in the page's address, typed once as a paste types it, and what a run gives away:
// its report copied as text, and on a phone the puzzle's address shared.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { describeEngines } from './browser.mjs';
import { kChain, kTimeLine, pageFixture } from './page_fixture.mjs';

const kPuzzle = '#3,7,2,9,1,4,347';

// Runs in the page before its scripts: a clipboard and a share sheet that record what they are
// given. `refuse` lists what refuses: 'clipboard' (the API), 'selection' (the copy command),
// 'share' (no share sheet at all).
function recordTakeAways(refuse) {
  window.givenAway = [];
  const refused = new Set(refuse);
  Object.defineProperty(navigator, 'clipboard', { configurable: true, value: {
    writeText: async (text) => {
      if (refused.has('clipboard')) throw new DOMException('refused', 'NotAllowedError');
      window.givenAway.push(['clipboard', text]);
    },
  } });
  document.execCommand = (command) => {
    const field = document.activeElement;
    if (command !== 'copy' || refused.has('selection')) return false;
    window.givenAway.push(['selection', field.value.slice(field.selectionStart,
      field.selectionEnd)]);
    return true;
  };
  Object.defineProperty(navigator, 'share', { configurable: true,
    value: refused.has('share') ? undefined : async ({ url }) => {
      window.givenAway.push(['share', url]);
    } });
}

describeEngines('a puzzle to share', { timeout: 240_000 }, (engine) => {
  const fixture = pageFixture(engine);
  let screen;
  const open = async (options) => {
    screen = await fixture.open(options);
    return screen;
  };
  // Opened without waiting for the panel, which an address's puzzle may leave at once.
  const openAt = async (options) => {
    screen = await fixture.browser.open(options);
    fixture.screen = screen;
    return screen;
  };

  const nextFrames = () => screen.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  }));
  const isShown = (selector) => screen.evaluate((chosen) => {
    const element = document.querySelector(chosen);
    return !element.hidden && element.getClientRects().length > 0;
  }, selector);
  const told = () => screen.evaluate(() => document.getElementById('told').textContent);
  const givenAway = () => screen.evaluate(() => window.givenAway);

  test('the address\'s puzzle is solved on load, once: a reload starts afresh', async () => {
    await openAt({ hash: kPuzzle });
    await screen.waitForRow(20, kTimeLine);
    assert.deepEqual((await screen.rows()).slice(11, 16), kChain);
    await screen.press('Space');
    await screen.waitForNewPuzzleOffer();
    const entries = await screen.evaluate(() => history.length);
    await screen.reload();
    await screen.waitForPanel();
    await nextFrames();
    assert.equal(await screen.row(2), ' 1. BROJ  ?', 'typed again after the reload');
    assert.equal(await screen.evaluate(() => location.hash), kPuzzle, 'the address kept');
    assert.equal(await screen.evaluate(() => history.length), entries);
    await fixture.close();
  });

  // What an address types is what the same keys typed by hand give: a bad item asked again,
  // fewer items waiting for the rest, more typed on. [fragment, the same keys pasted, where
  // the cursor waits once they are in (null: the search's wait)]
  for (const [hash, pasted, cursor] of [
    ['#3,x,7', '3\nx\n7\n', [4, 15]],
    ['#3,7', '3\n7\n', [4, 15]],
    ['#3,7,2,9,1,4,347,5,6', '3\n7\n2\n9\n1\n4\n347\n5\n6\n', null],
    ['#1%202,50%,%E2%95%94,7', '1 2\n50%\n╔\n7\n', [3, 15]],
  ]) {
    test(`the items of ${hash} get what typing them gets`, async () => {
      const settled = async () => {
        if (cursor) {
          await screen.waitFor(`the cursor at ${cursor}`, async () =>
            (await screen.cursor()).join() === cursor.join());
        } else {
          await screen.waitForRow(20, kTimeLine);
        }
        return (await screen.rows()).map((row) => row.replace(/T = +[0-9.]+ s$/, 'T'));
      };
      await open();
      await screen.paste(pasted);
      const typed = await settled();
      await fixture.close();
      await openAt({ hash });
      assert.deepEqual(await settled(), typed);
      await fixture.close();
    });
  }

  const solveAndEnd = async () => {
    await screen.waitForRow(20, kTimeLine);
    assert.equal(await isShown('#copy'), false, 'offered during the wait');
    await screen.press('Space');
    await screen.waitForNewPuzzleOffer();
  };
  const kReport = [...kChain.map((line) => line.trim()), 'T'];
  const reportOf = (text) => text.split('\n').map((line) => (kTimeLine.test(` ${' '.repeat(33)}${
    line}`) ? 'T' : line));

  // [what refuses, how the report comes, what the page tells]
  for (const [refuse, way, message] of [
    [[], 'clipboard', 'Kopirano.'],
    [['clipboard'], 'selection', 'Kopirano.'],
    [['clipboard', 'selection'], null, 'Preglednik nije dopustio kopiranje.'],
  ]) {
    test(`Kopiraj copies the chain and the time line, ${refuse.length ? `refused by the ${
      refuse.join(' and the ')}` : 'through the Clipboard API'}`, async () => {
      await open({ beforeLoad: `() => (${recordTakeAways})(${
        JSON.stringify(refuse)})` });
      await screen.paste(`${kPuzzle.slice(1).replaceAll(',', '\n')}\n`);
      await solveAndEnd();
      assert.equal(await isShown('#share'), false, 'Podijeli on a desktop');
      await screen.click('#copy');
      await screen.waitFor('the page\'s word', async () => (await told()) === message);
      const given = await givenAway();
      if (way) {
        assert.equal(given.length, 1);
        assert.equal(given[0][0], way);
        assert.deepEqual(reportOf(given[0][1]), kReport);
      } else {
        assert.deepEqual(given, []);
      }
      await fixture.close();
    });
  }

  test('a run without a report offers nothing to copy', async () => {
    await open();
    await screen.type('6');
    await screen.press('Control+C');
    await screen.waitForRow(3, 'Hit any key to return to system');
    // Keys pressed during the short pause are dropped: press until the program has ended.
    await screen.waitFor('the end after a key', async () => {
      await screen.press('Space');
      return screen.offersNewPuzzle();
    });
    assert.equal(await isShown('#copy'), false);
    await fixture.close();
  });

  for (const refuse of [[], ['share']]) {
    test(`Podijeli on a phone ${refuse.length ? 'without a share sheet copies' : 'shares'
    } the puzzle's address`, async (context) => {
      if (!fixture.browser.supports('phone')) {
        context.skip('no phone in this engine');
        return;
      }
      await openAt({ phone: true, hash: kPuzzle,
        beforeLoad: `() => (${recordTakeAways})(${JSON.stringify(refuse)})` });
      await solveAndEnd();
      await screen.tap('#share');
      const address = `${screen.address}${kPuzzle}`;
      await screen.waitFor('the address given', async () => (await givenAway()).length > 0);
      assert.deepEqual(await givenAway(), [[refuse.length ? 'clipboard' : 'share', address]]);
      assert.equal(await told(), refuse.length ? 'Adresa zadatka je kopirana.' : '');
      await fixture.close();
    });
  }
});
