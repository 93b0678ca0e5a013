// The page's key queue without a browser: the order of keys and text, the holds after a key
// that begins a longer one, presses without bytes, full buffers and the time of a poll.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { KeyQueue } from '../../program.mjs';

const kBuffer = 64;
// Codes of its own, not the module's: the queue must know them from the program alone.
const kPressOnly = -7;
const kNoRoom = -8;
const kHold = 100;

// The module's side of the queue: a few keydowns' bytes, as the program's key table gives them,
// its codes, and its holds after the keys that begin longer ones.
function fakeProgram() {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const table = new Map([
    ['27/0/0', [0x1b]],  // Esc
    ['219/91/4', [0x1b, 0x5b]],  // Alt+[
    ['79/79/5', [0x1b, 0x4f]],  // Alt+Shift+O
    ['79/111/4', [0x1b, 0x6f]],  // Alt+O
    ['112/0/0', [0x1b, 0x4f, 0x50]],  // F1
    ['65/97/0', [0x61]],
    ['16/0/1', kPressOnly],  // Shift alone
  ]);
  const prefixes = new Set(['27', '27,91', '27,79']);
  return {
    memory,
    keyPressOnly: () => kPressOnly,
    keyNoRoom: () => kNoRoom,
    holdAfterKey(address, length) {
      return prefixes.has(new Uint8Array(memory.buffer, address, length).join()) ? kHold : 0;
    },
    keyBytes(keyCode, character, modifiers, address, capacity) {
      const bytes = table.get(`${keyCode}/${character}/${modifiers}`);
      if (bytes === undefined) return 0;
      if (bytes === kPressOnly) return kPressOnly;
      if (bytes.length > capacity) return kNoRoom;
      new Uint8Array(memory.buffer, address, bytes.length).set(bytes);
      return bytes.length;
    },
  };
}

const esc = { keyCode: 27, character: 0, modifiers: 0 };
const altBracket = { keyCode: 219, character: 91, modifiers: 4 };
const altShiftO = { keyCode: 79, character: 79, modifiers: 5 };
const altO = { keyCode: 79, character: 111, modifiers: 4 };
const f1 = { keyCode: 112, character: 0, modifiers: 0 };
const a = { keyCode: 65, character: 97, modifiers: 0 };
const shift = { keyCode: 16, character: 0, modifiers: 1 };

// A queue on a clock that moves only when told, and its program.
function setUp() {
  const clock = { now: 1000 };
  const keys = new KeyQueue(() => clock.now);
  const program = fakeProgram();
  // What one read takes: the count, and the bytes when there are any.
  const fill = (capacity = kBuffer, until = undefined) => {
    const count = keys.fill(program, 0, capacity, until);
    return count > 0 ? [...new Uint8Array(program.memory.buffer, 0, count)] : count;
  };
  return { clock, keys, fill };
}

const bytesOf = (text) => [...new TextEncoder().encode(text)];

describe('the key queue', () => {
  test('gives keys and text in the order typed, text split over full buffers', () => {
    const { keys, fill } = setUp();
    keys.pushText('12\r', 1);
    keys.pushKey(a, 2);
    keys.pushText('čx', 3);
    assert.deepEqual(fill(2), bytesOf('12'));
    assert.deepEqual(fill(3), [...bytesOf('\r'), 0x61, ...bytesOf('č').slice(0, 1)]);
    assert.deepEqual(fill(), [...bytesOf('č').slice(1), ...bytesOf('x')]);
    assert.equal(keys.ready, false);
    assert.equal(fill(), 0);
  });

  test('a key whose bytes do not fit waits for the next read, whole', () => {
    const { keys, fill } = setUp();
    keys.pushKey(a, 1);
    keys.pushKey(f1, 2);
    assert.deepEqual(fill(2), [0x61]);
    assert.equal(fill(2), 0);
    assert.deepEqual(fill(3), [0x1b, 0x4f, 0x50]);
  });

  test('a press without bytes is read alone, after the bytes before it', () => {
    const { keys, fill } = setUp();
    keys.pushKey(a, 1);
    keys.pushKey(shift, 2);
    keys.pushKey(a, 3);
    assert.deepEqual(fill(), [0x61]);
    assert.equal(fill(), kPressOnly);
    assert.deepEqual(fill(), [0x61]);
  });

  test('the keys typed after a poll stay for a later read', () => {
    const { keys, fill } = setUp();
    keys.pushKey(a, 10);
    keys.pushText('7', 20);
    assert.deepEqual(fill(kBuffer, 15), [0x61]);
    assert.equal(keys.ready, true);
    assert.deepEqual(fill(kBuffer, 25), bytesOf('7'));
  });

  // A key straight after one of these would read as one longer key with it.
  for (const [name, prefix, bytes] of [['Esc', esc, [0x1b]], ['Alt+[', altBracket, [0x1b, 0x5b]],
    ['Alt+Shift+O', altShiftO, [0x1b, 0x4f]]]) {
    test(`a key after ${name} waits until the program has taken ${name} alone`, () => {
      const { clock, keys, fill } = setUp();
      keys.pushKey(prefix, 1);
      keys.pushKey(a, 2);
      keys.pushText('5', 3);
      assert.deepEqual(fill(), bytes);
      clock.now += kHold - 1;
      assert.equal(keys.ready, false);
      assert.equal(fill(), 0);
      clock.now += 1;
      assert.equal(keys.ready, true);
      assert.deepEqual(fill(), [0x61, ...bytesOf('5')]);
    });
  }

  test('keys that begin no longer key hold nothing', () => {
    const { keys, fill } = setUp();
    for (const key of [altO, f1, a]) keys.pushKey(key, 1);
    assert.deepEqual(fill(), [0x1b, 0x6f, 0x1b, 0x4f, 0x50, 0x61]);
  });

  test('the wait ends when a key comes, and when held keys may go without a new one', async () => {
    const { clock, keys, fill } = setUp();
    const arrived = keys.arrival(-1);
    keys.pushKey(esc, 1);
    await arrived;
    keys.pushKey(a, 2);
    fill();
    // The hold has run out by the wait's start: the keys go at once.
    clock.now += kHold + 50;
    await keys.arrival(-1);
    assert.deepEqual(fill(), [0x61]);
  });

  test('a new run starts with nothing queued or held', () => {
    const { keys, fill } = setUp();
    keys.pushKey(esc, 1);
    keys.pushKey(a, 2);
    fill();
    keys.clear();
    keys.pushKey(a, 3);
    assert.deepEqual(fill(), [0x61]);
  });
});
