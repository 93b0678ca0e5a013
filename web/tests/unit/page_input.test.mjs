// What the page's keydowns and text give the program, without a browser: which keys are the
// browser's, the modifiers, the characters, and the text of the field's changes.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { PageInput, fieldChange, programKey, typedText } from '../../input.mjs';

// A keydown as the browser gives it.
function keydown(key, keyCode, modifiers = {}) {
  return { key, keyCode, shiftKey: false, ctrlKey: false, altKey: false, metaKey: false,
    isComposing: false, location: 0, ...modifiers };
}
const ctrl = { ctrlKey: true };
const alt = { altKey: true };
const ctrlAlt = { ctrlKey: true, altKey: true };
const shift = { shiftKey: true };

describe('the keydowns of the page', () => {
  // [what, keydown, whether the page has a selection, the key for the program (or null), and
  // whether the browser is kept from acting on it]
  const cases = [
    ['a digit', keydown('7', 55), false, [55, 55, 0], true],
    ['Ctrl+Backspace', keydown('Backspace', 8, ctrl), false, [8, 0, 2], true],
    ['Alt+Shift+O', keydown('O', 79, { ...alt, ...shift }), false, [79, 79, 5], true],
    ['Ctrl+Alt+Left', keydown('ArrowLeft', 37, ctrlAlt), false, [37, 0, 6], true],
    ['5 on the numeric keypad', keydown('5', 101, { location: 3 }), false, [101, 53, 8], true],
    ['a character beyond the first plane', keydown('😀', 0), false, [0, 0xd83d, 0], true],
    ['Tab', keydown('Tab', 9), false, [9, 0, 0], true],
    ['Shift alone', keydown('Shift', 16, shift), false, [16, 0, 1], false],
    ['Alt alone', keydown('Alt', 18, alt), false, [18, 0, 4], false],
    ['F5, which reloads as well', keydown('F5', 116), false, [116, 0, 0], false],
    ['Ctrl+C without a selection', keydown('c', 67, ctrl), false, [67, 99, 2], true],
    ['Ctrl+C with a selection', keydown('c', 67, ctrl), true, null],
    ['Ctrl+Alt+C with a selection', keydown('c', 67, ctrlAlt), true, [67, 99, 6], true],
    ['Ctrl+V', keydown('v', 86, ctrl), false, null],
    ['Ctrl+Shift+V', keydown('V', 86, { ...ctrl, ...shift }), false, null],
    ['Ctrl+Alt+V', keydown('v', 86, ctrlAlt), false, [86, 118, 6], true],
    ['Shift+Insert', keydown('Insert', 45, shift), false, null],
    ['Insert', keydown('Insert', 45), false, [45, 0, 0], true],
    ['Shift+Tab', keydown('Tab', 9, shift), false, null],
    ['Ctrl+0, the browser\'s zoom', keydown('0', 48, ctrl), false, null],
    ['Ctrl+=', keydown('=', 187, ctrl), false, null],
    ['Ctrl++', keydown('+', 187, { ...ctrl, ...shift }), false, null],
    ['AltGr+0 (Ctrl+Alt)', keydown('}', 48, ctrlAlt), false, [48, 125, 6], true],
    ['Ctrl+Alt+0', keydown('0', 48, ctrlAlt), false, [48, 48, 6], true],
    ['Meta+A', keydown('a', 65, { metaKey: true }), false, null],
    ['a phone keyboard\'s key', keydown('Unidentified', 229), false, null],
    ['a dead key', keydown('Dead', 192), false, null],
    ['a key in a composition', keydown('a', 65, { isComposing: true }), false, null],
  ];
  for (const [what, event, selected, key, cancel] of cases) {
    test(what, () => {
      const expected = key === null ? null : {
        key: { keyCode: key[0], character: key[1], modifiers: key[2] }, cancel };
      assert.deepEqual(programKey(event, () => selected), expected);
    });
  }
});

describe('typed text', () => {
  test('every kind of line end is Enter', () => {
    assert.equal(typedText('3\r\n7\n2\r9\n\n1'), '3\r7\r2\r9\r\r1');
  });

  test('the field\'s change since it held its one blank', () => {
    for (const [value, change] of [
      [' ', null],
      [' 12', { text: '12' }],
      ['  ', { text: ' ' }],
      ['', { backspace: true }],
      ['4', { text: '4' }],
      ['č ', { text: 'č ' }],
    ]) {
      assert.deepEqual(fieldChange(value), change, JSON.stringify(value));
    }
  });
});

// The page's field without a browser: its value, its listeners, and the keys it gives.
function fakeField() {
  const listeners = new Map();
  return {
    value: '',
    addEventListener(type, listener) { listeners.set(type, listener); },
    setSelectionRange() {},
    fire(type, event = {}) { listeners.get(type)({ timeStamp: 0, ...event }); },
  };
}

describe('the text of the field', () => {
  test('a composition gives its text once, when it ends', () => {
    const field = fakeField();
    const texts = [];
    const input = new PageInput(field, { pushText: (text) => texts.push(text), pushKey() {} });
    input.accepting = true;
    field.fire('compositionstart');
    field.value = ' c';
    field.fire('input');
    field.value = ' č';
    field.fire('input');
    assert.deepEqual(texts, []);
    field.fire('compositionend');
    assert.deepEqual(texts, ['č']);
    assert.equal(field.value, ' ');
  });
});
