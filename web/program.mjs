// One run of the console program (zemparoline.wasm): a fresh instance of the module, from the
// title panel to its end. The program waits for keys by suspending itself (binaryen's
// asyncify), so that it runs on the page's own thread without blocking it.

// binaryen's asyncify: the states of asyncify_get_state.
const kUnwinding = 1;
const kRewinding = 2;

// Thrown through the module's frames when the program ends.
class ProgramEnd {
  constructor(status) { this.status = status; }
}

// The time of an event that happens now, on the clock of the events' time stamps.
export function eventClock() {
  return new Event('now').timeStamp;
}

// Keys typed on the page, in the order pressed, until the program takes them: keydowns (mapped
// to bytes by the program itself) and typed or pasted text. Each has the time stamp of its
// event.
export class KeyQueue {
  #entries = [];
  #wake = null;
  #heldUntil = 0;
  #now;

  // `now`: the clock of the holds, in milliseconds.
  constructor(now = () => performance.now()) {
    this.#now = now;
  }

  // A keydown: { keyCode, character, modifiers }.
  pushKey(key, time) {
    this.#entries.push({ key, time });
    this.#wake?.();
  }

  pushText(text, time) {
    if (text.length === 0) return;
    this.#entries.push({ text: true, bytes: new TextEncoder().encode(text), offset: 0, time });
    this.#wake?.();
  }

  // Whether keys wait that may go now.
  get ready() {
    return this.#entries.length > 0 && this.#now() >= this.#heldUntil;
  }

  clear() {
    this.#entries = [];
    this.#wake = null;
    this.#heldUntil = 0;
  }

  // Moves the bytes of the keys pressed up to `until` (all of them without it) into the
  // buffer; gives the count, or the program's code for a press without bytes when the first key
  // is a modifier alone. The program maps each keydown to its bytes (keyBytes) and says how long
  // the keys after it wait (holdAfterKey).
  fill(exports, address, capacity, until) {
    const pressOnly = exports.keyPressOnly();
    const noRoom = exports.keyNoRoom();
    let used = 0;
    while (this.ready && used < capacity) {
      const entry = this.#entries[0];
      if (until !== undefined && entry.time > until) break;
      if (entry.text) {
        used += this.#fillText(entry, exports, address + used, capacity - used);
        continue;
      }
      const { keyCode, character, modifiers } = entry.key;
      const count = exports.keyBytes(keyCode, character, modifiers, address + used,
        capacity - used);
      if (count === noRoom || (count === pressOnly && used > 0)) break;
      this.#entries.shift();
      if (count === pressOnly) return pressOnly;
      const hold = exports.holdAfterKey(address + used, count);
      used += count;
      if (hold > 0) {
        this.#heldUntil = this.#now() + hold;
        break;
      }
    }
    return used;
  }

  #fillText(entry, exports, address, capacity) {
    const length = Math.min(capacity, entry.bytes.length - entry.offset);
    new Uint8Array(exports.memory.buffer, address, length)
      .set(entry.bytes.subarray(entry.offset, entry.offset + length));
    entry.offset += length;
    if (entry.offset === entry.bytes.length) this.#entries.shift();
    return length;
  }

  // Resolves when keys arrive, when held keys may go, or when the time is up; a negative time
  // has no limit.
  arrival(timeoutMilliseconds) {
    // Keys that wait are let go at the latest when their hold ends, even when it has just ended
    // (after the caller found them held): no later key may be needed to wake the program.
    const held = this.#entries.length > 0 ?
      Math.max(0, this.#heldUntil - this.#now()) : -1;
    const limit = held >= 0 && (timeoutMilliseconds < 0 || held < timeoutMilliseconds) ?
      held : timeoutMilliseconds;
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        clearTimeout(timer);
        this.#wake = null;
        resolve();
      };
      if (limit >= 0) timer = setTimeout(done, limit);
      this.#wake = done;
    });
  }
}

// The system interface that the C and C++ libraries use: the error stream, and the end.
function systemInterface(memory, writeError) {
  return {
    fd_write(fd, vectors, count, writtenAddress) {
      const view = new DataView(memory());
      let written = 0;
      for (let index = 0; index < count; ++index) {
        const address = view.getUint32(vectors + 8 * index, true);
        const length = view.getUint32(vectors + 8 * index + 4, true);
        if (fd === 2) writeError(new Uint8Array(memory(), address, length));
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
}

// What the program asks of the page, but for its keys: the clocks, the screen and the bell.
function pageInterface(memory, view) {
  const decoder = new TextDecoder();
  return {
    timeOfDayMilliseconds() {
      const now = new Date();
      return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
        now.getMilliseconds();
    },
    monotonicMilliseconds: () => performance.now(),
    showRow(row, address, length) {
      view.showRow(row, decoder.decode(new Uint8Array(memory(), address, length)));
    },
    showCursor: (row, column, shape) => view.showCursor(row, column, shape === 1),
    ring: () => view.ring(),
    endProgram(status) { throw new ProgramEnd(status); },
  };
}

// The program's stack, suspended and resumed by binaryen's asyncify. An import that suspends
// returns at once; the program's frames unwind out of _start, and once the awaited promise has
// resolved they rewind into the same import, called again.
class Suspension {
  #exports;
  #room;
  #resumed = null;

  constructor(exports) {
    this.#exports = exports;
    // The suspended stack is kept in a room the program lends: its first 8 bytes say where the
    // free part of it starts and where it ends.
    this.#room = exports.suspendRoom();
  }

  // Whether the import was called again after a suspension: it then ends the rewind.
  resuming() {
    if (this.#exports.asyncify_get_state() !== kRewinding) return false;
    this.#exports.asyncify_stop_rewind();
    return true;
  }

  suspendUntil(resumed) {
    const header = new Uint32Array(this.#exports.memory.buffer, this.#room, 2);
    header[0] = this.#room + 8;
    header[1] = this.#room + this.#exports.suspendRoomSize();
    this.#resumed = resumed;
    this.#exports.asyncify_start_unwind(this.#room);
  }

  // Runs the program to its end and gives its exit status; `suspended` is told of each
  // suspension before its wait.
  async run(suspended) {
    const exports = this.#exports;
    for (;;) {
      try {
        exports._start();
      } catch (error) {
        if (error instanceof ProgramEnd) return error.status;
        throw error;
      }
      if (exports.asyncify_get_state() !== kUnwinding) return 0;
      exports.asyncify_stop_unwind();
      suspended();
      await this.#resumed;
      exports.asyncify_start_rewind(this.#room);
    }
  }
}

// The program's reads of keys, and when they suspend it. A poll after the program has run lets
// the page's pending events in first; the keys whose events happened before the poll then count
// as typed before it, in every poll until the next wait.
class KeyReader {
  #keys;
  #view;
  #pollTime = null;
  #hasRun = true;

  constructor(keys, view) {
    this.#keys = keys;
    this.#view = view;
  }

  read(suspension, exports, address, capacity, timeoutMilliseconds) {
    const until = this.#pollTime ?? undefined;
    if (suspension.resuming()) return this.#keys.fill(exports, address, capacity, until);
    if (timeoutMilliseconds === 0) {
      if (!this.#hasRun) return this.#keys.fill(exports, address, capacity, until);
      // Events that happened while the program ran are still queued in the browser: a pause
      // lets them in, and those from before the poll count as typed before it.
      this.#pollTime = eventClock();
      suspension.suspendUntil(new Promise((resolve) => setTimeout(resolve, 0)));
      return 0;
    }
    this.#pollTime = null;
    if (!this.#keys.ready) {
      this.#view.waiting(timeoutMilliseconds);
      suspension.suspendUntil(this.#keys.arrival(timeoutMilliseconds));
      return 0;
    }
    return this.#keys.fill(exports, address, capacity);
  }

  // After a poll's pause the program has not run since it polled; after a wait it has.
  suspended() {
    this.#hasRun = this.#pollTime === null;
  }
}

// Runs the program once. `view` shows it: showRow(row, text), showCursor(row, column, insert),
// ring(),
// waiting(timeoutMilliseconds) before each wait for keys. Resolves with the exit status; a trap
// rejects.
export async function runProgram(module, view, keys) {
  let exports = null;
  let suspension = null;
  const memory = () => exports.memory.buffer;
  const decoder = new TextDecoder();
  const writeError = (bytes) => console.error(decoder.decode(bytes));
  const reader = new KeyReader(keys, view);
  const page = {
    ...pageInterface(memory, view),
    readKeys: (address, capacity, timeoutMilliseconds) =>
      reader.read(suspension, exports, address, capacity, timeoutMilliseconds),
  };
  const instance = await WebAssembly.instantiate(module,
    { zemparoline: page, wasi_snapshot_preview1: systemInterface(memory, writeError) });
  exports = instance.exports;
  suspension = new Suspension(exports);
  return suspension.run(() => reader.suspended());
}
