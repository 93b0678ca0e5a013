// The page's rows filled with the program's first screen at build time: every row in its place,
// text that HTML would read otherwise escaped, and a page without its 25 rows refused.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withRows } from '../../first_screen.mjs';

const row = (text) => `<div class="row">${text}</div>`;
const page = (count) => `<div id="screen">\n${Array(count).fill(row(' '.repeat(80)))
  .join('\n')}\n<div id="cursor"></div></div>`;

test('each row takes its text, in order, escaped', () => {
  const rows = Array.from({ length: 25 }, (unused, index) => `row ${index + 1}`.padEnd(80));
  rows[3] = '<b> & </b>'.padEnd(80);
  const filled = withRows(page(25), rows);
  const texts = [...filled.matchAll(/<div class="row">([^<]*)<\/div>/g)].map((match) => match[1]);
  assert.equal(texts.length, 25);
  assert.equal(texts[0], rows[0]);
  assert.equal(texts[24], rows[24]);
  assert.equal(texts[3], `&lt;b&gt; &amp; &lt;/b&gt;${' '.repeat(70)}`);
  assert.ok(filled.endsWith('<div id="cursor"></div></div>'));
});

test('a page without 25 rows is refused', () => {
  const rows = Array(25).fill(' '.repeat(80));
  assert.throws(() => withRows(page(24), rows), /24 row elements, not 25/);
  assert.throws(() => withRows(page(26), rows), /26 row elements, not 25/);
});
