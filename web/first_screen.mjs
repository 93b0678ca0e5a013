// Writes the page with the program's first screen (the title panel, as the program draws it
// before it first waits for a key) in its 25 rows, so that a visitor sees it at the first paint
// rather than once the module has loaded and run:
//   node web/first_screen.mjs PROGRAM.wasm SOURCE.html OUTPUT.html
// The program runs here as on the page, up to its first wait; the page's run then draws the
// same rows, which changes nothing on the screen.
import { readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const kRows = 25;
const kBlankRow = ' '.repeat(80);
const kRowElement = /(<div class="row">)([^<]*)(<\/div>)/g;

class FirstWait {}

// The rows the program shows before its first wait for a key.
export async function firstScreen(wasm) {
  const rows = Array(kRows).fill(kBlankRow);
  let memory = null;
  const decoder = new TextDecoder();
  const stop = () => { throw new FirstWait(); };
  const page = {
    timeOfDayMilliseconds: () => 0,
    monotonicMilliseconds: () => 0,
    showRow(row, address, length) {
      rows[row - 1] = decoder.decode(new Uint8Array(memory.buffer, address, length));
    },
    showCursor() {},
    ring() {},
    // A poll finds nothing typed; the first wait is the end of the first screen.
    readKeys: (address, capacity, timeoutMilliseconds) => (timeoutMilliseconds === 0 ? 0 :
      stop()),
    endProgram: stop,
  };
  const system = {
    fd_write(fd, vectors, count, writtenAddress) {
      new DataView(memory.buffer).setUint32(writtenAddress, 0, true);
      return 0;
    },
    fd_close: () => 0,
    fd_seek: () => 70,
  };
  const { instance } = await WebAssembly.instantiate(wasm,
    { zemparoline: page, wasi_snapshot_preview1: system });
  memory = instance.exports.memory;
  try {
    instance.exports._start();
  } catch (error) {
    if (!(error instanceof FirstWait)) throw error;
    return rows;
  }
  throw new Error('the program ended without waiting for a key');
}

function escaped(text) {
  return text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');
}

// The page's 25 row elements given the rows' text.
export function withRows(html, rows) {
  const found = html.match(kRowElement)?.length ?? 0;
  if (found !== kRows) throw new Error(`the page has ${found} row elements, not ${kRows}`);
  let index = 0;
  return html.replace(kRowElement, (whole, open, text, close) =>
    `${open}${escaped(rows[index++])}${close}`);
}

// Run as a script, not imported by a test: compared as real paths, so that a folder with a
// space or a symbolic link on the way does not skip the work.
if (process.argv[1] && fileURLToPath(import.meta.url) === realpathSync(process.argv[1])) {
  const [program, source, output] = process.argv.slice(2);
  try {
    const rows = await firstScreen(readFileSync(program));
    writeFileSync(output, withRows(readFileSync(source, 'utf8'), rows));
  } catch (error) {
    console.error(`first_screen: cannot draw the first screen into ${output}: ${error.message}`);
    process.exit(1);
  }
}
