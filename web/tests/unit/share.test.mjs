// The puzzle of an address and the texts a run gives away, without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { puzzleAddress, reportText, typedFromFragment } from '../../share.mjs';

describe('the keys of an address\'s fragment', () => {
  test('each item is typed as it is, an Enter after each', () => {
    // [fragment, the keys]
    for (const [fragment, typed] of [
      ['', ''],
      ['#', ''],
      ['#3,7,2,9,1,4,347', '3\r7\r2\r9\r1\r4\r347\r'],
      ['#3,7', '3\r7\r'],  // fewer: the rest is the user's
      ['#3,7,2,9,1,4,347,5', '3\r7\r2\r9\r1\r4\r347\r5\r'],  // more: typed as they come
      ['#3,x,,7', '3\rx\r\r7\r'],  // what typing them gives: asked again
      ['#1%202,3', '1 2\r3\r'],
      ['#%E2%95%94', '╔\r'],
      ['#50%,1', '50%\r1\r'],  // not an escape: the item as it is
      ['#1%0A2', '1\r2\r'],  // a line end in an item is an Enter, as in a paste
    ]) {
      assert.equal(typedFromFragment(fragment), typed, fragment);
    }
  });
});

const blank = '';
const panel = [
  `${' '.repeat(20)}╔${'═'.repeat(38)}╗`, `${' '.repeat(20)}║ Zemparoline ║`,
  `${' '.repeat(20)}║ Upiši ║`, `${' '.repeat(20)}╚${'═'.repeat(38)}╝`,
];
const entries = [' 1. BROJ  =     3', ' 2. BROJ  =     7', ' 3. BROJ  =     2', ' 4. BROJ  =     9',
  ' 5. BROJ  =     1', ' 6. BROJ  =     4', blank, ' REZULTAT =   347'];
const time = `${' '.repeat(34)}T =      0.01 s`;
const solved = [blank, ...entries, blank, blank, ' 3 * 9 = 27', ' 7 * 2 = 14', ' 14 - 1 = 13',
  ' 27 * 13 = 351', ' 351 - 4 = 347', blank, blank, blank, time, blank, ...panel];

describe('the report as text', () => {
  test('the chain, or the closest value, and the time line', () => {
    assert.equal(reportText(solved),
      '3 * 9 = 27\n7 * 2 = 14\n14 - 1 = 13\n27 * 13 = 351\n351 - 4 = 347\nT =      0.01 s');
    const unsolved = [...solved];
    unsolved.splice(11, 5, ' Nema točnog rješenja !', ' Najbliži broj je 105 !', blank, blank,
      blank);
    assert.equal(reportText(unsolved),
      'Nema točnog rješenja !\nNajbliži broj je 105 !\nT =      0.01 s');
  });

  test('none for a run that did not report', () => {
    const broken = [blank, ' 1. BROJ  =     3', ' 2. BROJ  ?   6*Break*',
      ...Array(18).fill(blank), ...panel];
    assert.equal(reportText(broken), null);
    assert.equal(reportText(solved.map((row) => row.padEnd(80))), reportText(solved));
    const stoppedAfterTarget = solved.map((row) => (row === time ? blank : row));
    assert.equal(reportText(stoppedAfterTarget), null);
  });
});

describe('the address of a puzzle', () => {
  test('the numbers and the target as the program took them', () => {
    assert.equal(puzzleAddress(solved, 'https://example.org/igra/?x=1#old'),
      'https://example.org/igra/?x=1#3,7,2,9,1,4,347');
    // As the page's rows hold them: 80 characters each.
    assert.equal(puzzleAddress(solved.map((row) => row.padEnd(80)), 'http://127.0.0.1:8123/'),
      'http://127.0.0.1:8123/#3,7,2,9,1,4,347');
    assert.equal(puzzleAddress(solved.filter((row) => !row.includes('REZULTAT')),
      'https://example.org/'), null);
  });
});
