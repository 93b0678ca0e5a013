// The screen's scrolling, without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { keptInSight } from '../../screen.mjs';

describe('keeping the cursor in sight', () => {
  test('the view moves as little as it can to show the cell and its margin', () => {
    // [scroll, view, at, size, margin, the new scroll]
    for (const [scroll, view, at, size, margin, kept] of [
      [0, 400, 100, 10, 40, 0],  // in sight
      [0, 400, 350, 10, 40, 0],  // margin reaches the edge exactly
      [0, 400, 351, 10, 40, 1],  // one past the right edge
      [300, 400, 320, 10, 40, 280],  // margin past the left edge
      [300, 400, 20, 10, 40, 0],  // never before the start
      [0, 400, 900, 10, 40, 550],
    ]) {
      assert.equal(keptInSight(scroll, view, at, size, margin), kept,
        `${scroll} ${view} ${at}`);
    }
  });
});
