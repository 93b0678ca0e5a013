// The WebAssembly build against the host's results where their libraries differ: decimal
// numbers are read by the wasm32 libc's strtod, and the engine choice rests on its logarithms.
// And the fast search of each module, with SIMD and without, against its exact search.
// The probe runs under node's WASI.
import assert from 'node:assert/strict';
import { mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';

const kBuild = process.env.ZEMPAROLINE_WEB_BUILD ??
  join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web');

// The probe of the module with SIMD, and of the one without.
const kProbes = [['with SIMD', 'zemparoline_wasm_probe.wasm'],
  ['without SIMD', join('without-simd', 'zemparoline_wasm_probe.wasm')]];

// The answers of the probe, one per question.
function ask(questions, probe = kProbes[0][1]) {
  const folder = mkdtempSync(join(tmpdir(), 'zemparoline-probe-'));
  try {
    writeFileSync(join(folder, 'in'), questions.map((question) => `${question}\n`).join(''));
    const wasi = new WASI({
      version: 'preview1',
      stdin: openSync(join(folder, 'in'), 'r'),
      stdout: openSync(join(folder, 'out'), 'w'),
    });
    const module = new WebAssembly.Module(readFileSync(join(kBuild, probe)));
    // wasiImport under its module name, as node 18 has no getImportObject().
    wasi.start(new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport }));
    return readFileSync(join(folder, 'out'), 'utf8').trimEnd().split('\n');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function bitsOf(value) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, value);
  return view.getBigUint64(0).toString(16).padStart(16, '0');
}

// A small generator with a fixed seed, so that a failure can be repeated.
function randomSource(seed) {
  let state = seed >>> 0;
  return (limit) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let mixed = Math.imul(state ^ (state >>> 15), 1 | state);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), 61 | mixed);
    return (((mixed ^ (mixed >>> 14)) >>> 0) % limit);
  };
}

// JavaScript reads these texts exactly, to the nearest double; where that is infinite, the
// program has no value, and where it is zero, the program's value is zero too.
function expectedReading(text) {
  const value = Number(text);
  return Number.isFinite(value) ? bitsOf(value) : 'none';
}

test('decimal numbers read as the nearest double, as on the host', () => {
  const texts = [
    '7.9', '0.1', '1e23', '9007199254740993', `9007199254740993.${'0'.repeat(900)}1`,
    '2.4703282292062327e-324', '2.4703282292062328e-324', '4.9e-324', '1e-400',
    '2.2250738585072011e-308', '1.7976931348623157e308', '1.7976931348623159e308',
  ];
  const random = randomSource(20250113);
  for (let round = 0; round < 3000; ++round) {
    const length = random(10) === 0 ? 20 + random(880) : 1 + random(20);
    let text = Array.from({ length }, () => String(random(10))).join('');
    if (random(2)) text = `${text.slice(0, length >> 1)}.${text.slice(length >> 1)}`;
    if (random(2)) text += `e${random(690) - 360}`;
    texts.push(text);
  }
  const answers = ask(texts.map((text) => `number ${text}`));
  texts.forEach((text, index) => {
    assert.equal(answers[index], expectedReading(text), `the text ${text}`);
  });
});

test('the magnitude sum that chooses the engine is the host\'s for every puzzle', () => {
  // The host's single-precision logarithms of 1 to 10, as bits, and its log 2.
  const logBits = [0x00000000, 0x3f317218, 0x3f8c9f54, 0x3fb17218, 0x3fce0210, 0x3fe55860,
    0x3ff91395, 0x40051592, 0x400c9f54, 0x40135d8e];
  const logs = new Float32Array(Uint32Array.from(logBits).buffer);
  const logOfTwo = Math.LN2;
  assert.equal(bitsOf(logOfTwo), '3fe62e42fefa39ef');

  const puzzles = [];
  const choose = (numbers, from) => {
    if (numbers.length === 6) {
      puzzles.push(numbers);
      return;
    }
    for (let number = from; number <= 10; ++number) choose([...numbers, number], number);
  };
  choose([], 1);
  const answers = ask(puzzles.map((numbers) => `sum ${numbers.join(' ')}`));
  puzzles.forEach((numbers, index) => {
    const sum = numbers.reduce((total, number) => logs[number - 1] / logOfTwo + total, 0);
    assert.equal(answers[index], bitsOf(sum), `the numbers ${numbers.join(' ')}`);
  });
});

// Each module's fast search runs the kernels of its own build (16-byte vectors with SIMD,
// 4-byte lanes in scalar code without): both must search exactly as the exact search does.
for (const [name, probe] of kProbes) {
  test(`the fast search ${name} finds what the exact search finds, in as many steps`, () => {
    const puzzles = [['narrow', 2, 2, 4, 4, 8, 8, 103], ['wide', 10, 10, 10, 10, 10, 10, 104],
      ['narrow', 1, 3, 10, 10, 10, 10, 232], ['narrow', 3, 7, 2, 9, 1, 4, 347],
      ['wide', 10, 9, 10, 8, 10, 7, 997]];
    const random = randomSource(20261231);
    for (let round = 0; round < 40; ++round) {
      const numbers = Array.from({ length: 6 }, () => 1 + random(10));
      puzzles.push([round % 2 ? 'wide' : 'narrow', ...numbers, 101 + random(900)]);
    }
    const answers = ask(puzzles.map((puzzle) => `search ${puzzle.join(' ')}`), probe);
    puzzles.forEach((puzzle, index) => {
      const [found, closest, steps, ...fast] = answers[index].split(' ');
      assert.deepEqual(fast, [found, closest, steps, found, closest, '0'], puzzle.join(' '));
    });
  });
}
