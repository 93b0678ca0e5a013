// The screen's size and scrolling, without a browser.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { fittingFontSize, keptInSight } from '../../screen.mjs';

describe('fitting the screen', () => {
  // The screen measured at 100 px: 80 cells of 60.2 px, 25 rows of 116.41 px.
  const width = 4816;
  const height = 2910.25;
  test('the largest quarter pixel at which both sides fit', () => {
    for (const [across, down, size] of [
      [4816, 2910.25, 100],
      [2408, 2910.25, 50],
      [4816, 1455.125, 50],
      [1334, 904, 27.5],  // 1350 x 940 less the frame: 27.69 across, 31.06 down
      [964, 2000, 20],  // 20.016: floored
      [963, 2000, 19.75],
    ]) {
      assert.equal(fittingFontSize(width, height, across, down), size, `${across} x ${down}`);
    }
  });

  test('never below 12 px: the holder scrolls instead', () => {
    assert.equal(fittingFontSize(width, height, 374, 600), 12);
    assert.equal(fittingFontSize(width, height, 0, 0), 12);
  });
});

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
