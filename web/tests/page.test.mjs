// The page in a headless browser: the console as the terminal shows it, typed and pasted
// puzzles, the editing keys, the break key, the end of a run and the next puzzle, and the
// pixels of the frame and the letters.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { describeEngines, waitFor } from './browser.mjs';
import { kChain, kTimeLine, pageFixture } from './page_fixture.mjs';
import { Cell, isBlack, isLit, isNeutralGrey, screenshotPixels } from './pixels.mjs';

function panelRow(inside) {
  return `${' '.repeat(20)}║${inside.padEnd(38)}║`;
}
const kPanel = [
  `${' '.repeat(20)}╔${'═'.repeat(38)}╗`,
  panelRow('       Zemparoline, verzija 2.1'),
  panelRow(' Upiši šest brojeva i traženi rezultat'),
  `${' '.repeat(20)}╚${'═'.repeat(38)}╝`,
];

async function enterLines(screen, lines) {
  for (const line of lines) {
    await screen.type(line);
    await screen.press('Enter');
  }
}

// Runs in the page before its scripts: the rows once the document is parsed, and each change
// of a row's text after that.
function recordRows() {
  const record = { parsed: null, changed: [] };
  window.rowRecord = record;
  const rows = () => [...document.querySelectorAll('#screen > .row')];
  document.addEventListener('readystatechange', () => {
    if (document.readyState !== 'interactive') return;
    record.parsed = rows().map((row) => row.textContent.trimEnd());
    new MutationObserver((changes) => {
      for (const change of changes) {
        const row = rows().findIndex((element) => element.contains(change.target));
        if (row >= 0) record.changed.push(row + 1);
      }
    }).observe(document.getElementById('screen'), { subtree: true, childList: true,
      characterData: true });
  });
}

describeEngines('the page', { timeout: 180_000 }, (engine) => {
  const fixture = pageFixture(engine);
  let screen;
  const openPage = async (options) => {
    screen = await fixture.open(options);
    return screen;
  };
  const closePage = () => fixture.close();

  test('shows the title panel and the first prompt, with the cursor after it', async () => {
    await openPage({ beforeLoad: recordRows });
    const rows = await screen.rows();
    assert.deepEqual(rows.slice(21, 25), kPanel);
    assert.equal(rows[1], ' 1. BROJ  ?');
    assert.deepEqual(rows.filter((row, index) => index !== 1 && index < 21), Array(20).fill(''));
    assert.deepEqual(await screen.cursor(), [2, 15]);
    // The page comes with the same screen drawn, which the program's start leaves as it is.
    const record = await screen.evaluate(() => window.rowRecord);
    assert.deepEqual(record.parsed, rows);
    assert.deepEqual(record.changed, []);
    await closePage();
  });

  test('solves a typed puzzle; a key ends the wait; the next puzzle starts afresh', async () => {
    await openPage();
    await enterLines(screen, ['3', '7', '2', '9', '1', '4', '347']);
    await screen.waitForRow(20, kTimeLine);
    const rows = await screen.rows();
    assert.deepEqual(rows.slice(1, 9), [
      ' 1. BROJ  =     3', ' 2. BROJ  =     7', ' 3. BROJ  =     2', ' 4. BROJ  =     9',
      ' 5. BROJ  =     1', ' 6. BROJ  =     4', '', ' REZULTAT =   347',
    ]);
    assert.deepEqual(rows.slice(11, 16), kChain);
    assert.deepEqual(rows.slice(21, 25), kPanel);
    assert.equal(await screen.offersNewPuzzle(), false, 'offered during the wait');

    await screen.press('Space');
    await screen.waitForNewPuzzleOffer();
    assert.deepEqual(await screen.rows(), rows, 'the final screen stays');

    await screen.click('#again');
    await screen.waitForRow(12, '');
    await screen.waitForPanel();
    await screen.type('5');
    await screen.waitForRow(2, ' 1. BROJ  ?   5');
    assert.equal(await screen.offersNewPuzzle(), false);
    await closePage();
  });

  test('edits lines with Backspace, Home, Del, Esc, Ctrl+Left and Ins; Up rings the bell', async () => {
    await openPage();
    // 8, Backspace, 93, Home, Del leaves 3, the edit position back at the line's start.
    await screen.type('8');
    await screen.press('Backspace');
    await screen.type('93');
    await screen.press('Home', 'Delete');
    await screen.waitForRow(2, ' 1. BROJ  ?   3');
    assert.deepEqual(await screen.cursor(), [2, 15]);
    await screen.press('Enter');
    await screen.waitForRow(2, ' 1. BROJ  =     3');

    // A lone Esc, once it stands alone, erases the line.
    await screen.type('12');
    await screen.press('Escape');
    await screen.waitForRow(3, ' 2. BROJ  ?');
    await screen.type('7');
    await screen.press('Enter');
    await screen.waitForRow(3, ' 2. BROJ  =     7');

    // Up is refused with the bell, and the line stays.
    await screen.type('2');
    await screen.press('ArrowUp');
    await waitFor('the bell', () => screen.evaluate(() =>
      document.documentElement.dataset.bells === '1'), () => screen.screen());
    assert.equal(await screen.row(4), ' 3. BROJ  ?   2');
    await screen.press('Enter');
    await enterLines(screen, ['9', '1', '4']);
    // 47, Ctrl+Left back to the word's start, Ins, 3 inserts: 347.
    await screen.type('47');
    await screen.press('Control+ArrowLeft');
    await waitFor('the cursor at the word start', async () => {
      const [row, column] = await screen.cursor();
      return row === 9 && column === 15;
    }, () => screen.screen());
    await screen.press('Insert');
    await screen.type('3');
    await screen.waitForRow(9, ' REZULTAT ?   347');
    await screen.press('Enter');
    await screen.waitForRow(20, kTimeLine);
    assert.deepEqual((await screen.rows()).slice(11, 16), kChain);
    await closePage();
  });

  test('Ctrl+C breaks the line input, and a key then ends the program', async () => {
    await openPage();
    await screen.type('12');
    await screen.press('Control+c');
    await screen.waitForRow(2, ' 1. BROJ  ?   12*Break*');
    await screen.waitForRow(3, 'Hit any key to return to system');
    // Keys pressed during the short pause are dropped: press until the program has ended.
    await waitFor('the end after a key', async () => {
      await screen.press('Space');
      return screen.offersNewPuzzle();
    }, () => screen.screen());
    assert.equal(await screen.row(2), ' 1. BROJ  ?   12*Break*');
    await closePage();
  });

  test('a pasted puzzle of the wide engine gives its report, drawn in grey on black',
    async () => {
      // Cells large enough that the two strokes of ║ stand apart in every engine.
      await openPage({ viewport: { width: 1600, height: 1000 } });
      await screen.paste('10\n10\n10\n10\n10\n10\n104\n');
      await screen.waitForRow(20, kTimeLine);
      const rows = await screen.rows();
      assert.deepEqual(rows.slice(1, 9), [
        ...Array.from({ length: 6 }, (_, index) => ` ${index + 1}. BROJ  =    10`), '',
        ' REZULTAT =   104',
      ]);
      assert.deepEqual(rows.slice(11, 13), [' Nema točnog rješenja !', ' Najbliži broj je 105 !']);

      const shot = await screenshotPixels(screen, '#screen');
      const cell = (row, column) => new Cell(shot, row, column);
      // A blank cell is all black; text is the console's light grey and nothing else.
      assert.ok(cell(1, 1).pixels().every(isBlack), 'a blank cell');
      const text = cell(12, 2).pixels();
      assert.ok(text.some(isLit) && text.every(isNeutralGrey), 'the grey of the text');

      // The frame's lines are double, and the horizontal one runs on from cell to cell.
      for (const column of [30, 31, 32]) {
        const line = cell(22, column);
        assert.equal(line.litRuns('down', 0.5), 2, `═ in column ${column}`);
        const lineRows = [...Array(Math.floor(line.height)).keys()]
          .map((y) => (y + 0.5) / Math.floor(line.height)).filter((y) => isLit(line.pixel(0.5, y)));
        for (const y of lineRows) {
          assert.ok(line.line('across', y).every((pixel) => !isBlack(pixel)), `═ across ${column}`);
        }
      }
      assert.equal(cell(23, 21).litRuns('across', 0.5), 2, '║');

      // č, š and ž carry a caron above the small letters' height, where n, e and a have nothing.
      const lettersAndPlainOnes = [[12, 9, 'č', 12, 10], [12, 17, 'š', 12, 18], [13, 8, 'ž', 13, 3]];
      const topOf = (row, column) => cell(row, column).pixels().filter((pixel) => pixel.y < 0.3);
      for (const [row, column, letter, plainRow, plainColumn] of lettersAndPlainOnes) {
        assert.ok(topOf(row, column).some(isLit), `the caron of ${letter}`);
        assert.ok(topOf(plainRow, plainColumn).every((pixel) => !isLit(pixel)),
          `the plain letter compared with ${letter}`);
      }
      await closePage();
    });

  // Keys pasted behind the puzzle are all waiting when the wait begins, however many: none of
  // them ends it. Taking them in, and the poll that lets the page's events in before the wait's
  // timer starts, take some of the wait's time (`within`), the more the busier the machine.
  for (const [what, behind, within] of [
    ['the wait for a key ends by itself after ten seconds', '', 5_000],
    ['300,000 keys pasted behind the puzzle leave the wait its ten seconds', '5'.repeat(300_000),
      5_000]]) {
    test(what, async () => {
      await openPage({ clock: true });
      await screen.paste(`3\n7\n2\n9\n1\n4\n347\n${behind}`);
      await screen.waitForRow(20, kTimeLine);
      // The page's time stands still from the moment the wait has begun; it then ends at ten
      // seconds of it, not a millisecond before.
      await screen.clock.waitForTimer(10_000, within);
      await screen.clock.pause();
      const wait = await screen.clock.timer(10_000, within);
      await screen.clock.advance(wait.remaining - 1);
      // A wait that ended early would have offered the new puzzle by the next frames.
      await screen.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(() => requestAnimationFrame(resolve));
      }));
      assert.equal(await screen.offersNewPuzzle(), false, 'ended before ten seconds');
      await screen.clock.advance(1);
      await screen.waitForNewPuzzleOffer();
      assert.deepEqual((await screen.rows()).slice(11, 16), kChain);
      await closePage();
    });
  }
});
