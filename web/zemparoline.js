// The page: the console program (zemparoline.wasm) in an 80 x 25 xterm.js terminal. The
// program waits for keys by suspending itself (binaryen's asyncify), so that it runs on the
// page's own thread without blocking it; one run is one instance of the module.
import { Terminal } from './xterm.mjs';

const kColumns = 80;
const kRows = 25;
const kGrey = '#aaaaaa';

// The text screen's 16 colours, in the terminal's order (black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones).
const kPalette = {
  foreground: kGrey, background: '#000000', cursor: kGrey, cursorAccent: '#000000',
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: kGrey,
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
};

// Fonts that hold the frame's double lines and č, š, ž, on the common systems.
const kFonts = '"DejaVu Sans Mono", "Cascadia Mono", Consolas, Menlo, "Liberation Mono", ' +
  '"Noto Sans Mono", "Ubuntu Mono", monospace';

// binaryen's asyncify: the states of asyncify_get_state.
const kNormal = 0;
const kUnwinding = 1;
const kRewinding = 2;

// Thrown through the module's frames when the program ends.
class ProgramEnd {
  constructor(status) { this.status = status; }
}

// Keys typed in the terminal, as its bytes, until the program takes them.
class KeyQueue {
  #bytes = [];
  #wake = null;

  push(text) {
    for (const byte of new TextEncoder().encode(text)) this.#bytes.push(byte);
    this.#wake?.();
  }

  get size() { return this.#bytes.length; }

  take(count) { return this.#bytes.splice(0, count); }

  // Resolves when keys arrive or the time is up; a negative time has no limit.
  arrival(timeoutMilliseconds) {
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        clearTimeout(timer);
        this.#wake = null;
        resolve();
      };
      if (timeoutMilliseconds >= 0) timer = setTimeout(done, timeoutMilliseconds);
      this.#wake = done;
    });
  }

  clear() {
    this.#bytes = [];
    this.#wake = null;
  }
}

// One run of the program: a fresh instance of the module, from the title panel to its end.
// Resolves with the exit status.
async function runProgram(module, terminal, keys) {
  let exports = null;
  let resumed = null;
  const memory = () => exports.memory.buffer;

  const writeStderr = (bytes) => console.error(new TextDecoder().decode(bytes));

  const page = {
    timeOfDayMilliseconds() {
      const now = new Date();
      return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
        now.getMilliseconds();
    },
    monotonicMilliseconds: () => performance.now(),
    writeFrame(address, length) {
      terminal.write(new Uint8Array(memory(), address, length).slice());
    },
    readKeys(address, capacity, timeoutMilliseconds) {
      if (exports.asyncify_get_state() === kRewinding) {
        exports.asyncify_stop_rewind();
      } else if (keys.size === 0 && timeoutMilliseconds !== 0) {
        resumed = keys.arrival(timeoutMilliseconds);
        suspend();
        return 0;
      }
      const taken = keys.take(capacity);
      new Uint8Array(memory(), address, taken.length).set(taken);
      return taken.length;
    },
    endProgram(status) { throw new ProgramEnd(status); },
  };

  // The little of the system interface that the C and C++ libraries use: the error stream.
  const system = {
    fd_write(fd, vectors, count, writtenAddress) {
      const view = new DataView(memory());
      let written = 0;
      for (let index = 0; index < count; ++index) {
        const address = view.getUint32(vectors + 8 * index, true);
        const length = view.getUint32(vectors + 8 * index + 4, true);
        if (fd === 2) writeStderr(new Uint8Array(memory(), address, length));
        written += length;
      }
      view.setUint32(writtenAddress, written, true);
      return 0;
    },
    fd_close: () => 0,
    fd_seek: () => 70,  // not seekable
    fd_fdstat_get: () => 8,  // no such file
    proc_exit(status) { throw new ProgramEnd(status); },
  };

  const instance = await WebAssembly.instantiate(module,
    { zemparoline: page, wasi_snapshot_preview1: system });
  exports = instance.exports;

  // The suspended stack is kept in a room the program lends: its first 8 bytes say where the
  // free part of it starts and where it ends.
  const room = exports.suspendRoom();
  function suspend() {
    const header = new Uint32Array(memory(), room, 2);
    header[0] = room + 8;
    header[1] = room + exports.suspendRoomSize();
    exports.asyncify_start_unwind(room);
  }

  for (;;) {
    try {
      exports._start();
    } catch (error) {
      if (error instanceof ProgramEnd) return error.status;
      throw error;
    }
    if (exports.asyncify_get_state() !== kUnwinding) return 0;
    exports.asyncify_stop_unwind();
    await resumed;
    exports.asyncify_start_rewind(room);
  }
}

// A short tone for the bell, where the browser lets the page play one.
let audio = null;
function ring() {
  const AudioContext = window.AudioContext ?? window.webkitAudioContext;
  if (!AudioContext) return;
  audio ??= new AudioContext();
  const tone = audio.createOscillator();
  const volume = audio.createGain();
  tone.frequency.value = 800;
  volume.gain.value = 0.1;
  tone.connect(volume).connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + 0.15);
}

// The terminal keeps its 80 x 25 cells and is scaled as a whole to the room it has.
function fitToWindow(frame, holder) {
  frame.style.transform = 'none';
  const scale = Math.min(holder.clientWidth / frame.offsetWidth,
    holder.clientHeight / frame.offsetHeight);
  frame.style.transform = `scale(${scale})`;
}

async function start() {
  const holder = document.getElementById('console');
  const frame = document.getElementById('terminal');
  const again = document.getElementById('again');
  const terminal = new Terminal({
    cols: kColumns, rows: kRows, scrollback: 0, fontFamily: kFonts, fontSize: 16,
    theme: kPalette,
  });
  terminal.open(frame);
  // For the browser tests and the developer tools: the screen as the terminal holds it.
  window.zemparoline = { terminal };
  const keys = new KeyQueue();
  terminal.onData((text) => keys.push(text));
  terminal.onBell(ring);

  // The cells' size is known once the font has loaded and the terminal has drawn.
  const fit = () => fitToWindow(frame, holder);
  new ResizeObserver(fit).observe(holder);
  document.fonts.ready.then(fit);
  const firstDrawing = terminal.onRender(() => {
    firstDrawing.dispose();
    fit();
  });

  const module = await WebAssembly.compileStreaming(fetch('zemparoline.wasm'));
  async function play() {
    again.hidden = true;
    keys.clear();
    terminal.reset();
    terminal.focus();
    await runProgram(module, terminal, keys);
    // The final screen stays; keys typed now go nowhere.
    keys.clear();
    again.hidden = false;
    again.focus();
  }
  again.addEventListener('click', play);
  await play();
}

start();
