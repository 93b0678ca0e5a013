// The console's 25 x 80 screen on the page: one text element per row, a cursor element, the
// size set by the font size, the bell, and what a screen reader is told.

const kRows = 25;
const kColumns = 80;
const kBoxCharacters = /[\u2500-\u257f]/g;

// The screen as the program shows it. `holder` scrolls when the screen is wider than it.
export class PageScreen {
  #screen;
  #holder;
  #cursor;
  #rows;
  #spoken;
  #changed = new Set();
  #shown = false;
  #cursorRow = 0;
  #cursorColumn = 0;
  #cursorShape = 'overwrite';
  #spokenCursorRow = 0;
  #following = false;
  #placing = false;

  // `screen` holds the page's 25 row elements and the cursor's; the rows hold the program's
  // first screen, drawn into the page when it was built.
  constructor(screen, holder, spoken) {
    this.#screen = screen;
    this.#holder = holder;
    this.#spoken = spoken;
    this.#rows = [...screen.querySelectorAll(':scope > .row')];
    this.#cursor = screen.querySelector('#cursor');
    if (this.#rows.length !== kRows || !this.#cursor) {
      throw new Error(`the page has ${this.#rows.length} rows of ${kRows} and no cursor`);
    }
    screen.addEventListener('copy', (event) => this.#copy(event));
  }

  // Before a run. Its program sends every row when it first shows its screen, so the rows stay
  // until then: a row set to the same text is laid out again, which a slow phone feels at the
  // start. What the run shows first is read out whole.
  reset() {
    this.#shown = false;
    this.#changed = new Set(Array.from({ length: kRows }, (unused, index) => index + 1));
    this.#spokenCursorRow = 0;
    this.#spoken.textContent = '';
    this.showCursor(1, 1);
    this.#placeCursor();
  }

  // A run that failed before it showed anything leaves a blank screen.
  blankUnlessShown() {
    if (this.#shown) return;
    const blank = ' '.repeat(kColumns);
    for (const row of this.#rows) {
      if (row.textContent !== blank) setText(row, blank);
    }
    this.#changed.clear();
  }

  // The rows' text, from row 1.
  text() { return this.#rows.map((row) => row.textContent); }

  showRow(row, text) {
    this.#shown = true;
    const element = this.#rows[row - 1];
    if (element.textContent === text) return;
    setText(element, text);
    this.#changed.add(row);
  }

  // The cursor's place, and its shape: larger while the line input inserts. The program moves
  // it with every row it writes, so the screen shows only where it is when the program pauses
  // (a microtask runs once the program's stretch of running has ended), before the frame.
  showCursor(row, column, insert = false) {
    this.#cursorRow = row;
    this.#cursorColumn = column;
    this.#cursorShape = insert ? 'insert' : 'overwrite';
    if (!this.#placing) {
      this.#placing = true;
      queueMicrotask(() => {
        this.#placing = false;
        this.#placeCursor();
      });
    }
    this.#followCursorSoon();
  }

  #placeCursor() {
    const screen = this.#screen.dataset;
    const row = String(this.#cursorRow);
    const column = String(this.#cursorColumn);
    if (screen.cursorRow === row && screen.cursorColumn === column &&
      screen.cursorShape === this.#cursorShape) return;
    screen.cursorRow = row;
    screen.cursorColumn = column;
    screen.cursorShape = this.#cursorShape;
    this.#cursor.style.setProperty('--row', this.#cursorRow - 1);
    this.#cursor.style.setProperty('--column', this.#cursorColumn - 1);
  }

  // The program waits for the user: what changed since it last waited is read out, and last
  // the row being typed on when it is a new one (its prompt).
  announce() {
    this.#placeCursor();
    const prompt = this.#cursorRow !== this.#spokenCursorRow ? [this.#cursorRow] : [];
    this.#changed.delete(this.#cursorRow);
    this.#spokenCursorRow = this.#cursorRow;
    const lines = [...[...this.#changed].sort((a, b) => a - b), ...prompt]
      .map((row) => spokenText(this.#rows[row - 1].textContent))
      .filter((line) => line.length > 0);
    this.#changed.clear();
    if (lines.length > 0) this.#spoken.textContent = lines.join('\n');
  }

  // The style sheet sizes the screen to its holder; after a change of the holder's size the
  // cursor may have left the view.
  fit() {
    this.#followCursor();
  }

  // Once per frame, as the frame lays the screen out anyway: followed at once, each move of the
  // cursor would force a layout of its own, many of them in a search.
  #followCursorSoon() {
    if (this.#following) return;
    this.#following = true;
    requestAnimationFrame(() => {
      this.#following = false;
      this.#followCursor();
    });
  }

  // Where the screen is larger than its holder, the holder scrolls to keep the cursor in sight,
  // with a few cells around it.
  #followCursor() {
    const holder = this.#holder;
    if (holder.scrollWidth <= holder.clientWidth && holder.scrollHeight <= holder.clientHeight) {
      return;
    }
    const row = this.#rows[0].getBoundingClientRect();
    const cellWidth = row.width / kColumns;
    const column = this.#cursorColumn - 1;
    holder.scrollLeft = keptInSight(holder.scrollLeft, holder.clientWidth,
      column * cellWidth + this.#screen.offsetLeft, cellWidth, 4 * cellWidth);
    holder.scrollTop = keptInSight(holder.scrollTop, holder.clientHeight,
      (this.#cursorRow - 1) * row.height + this.#screen.offsetTop, row.height, row.height);
  }

  // A copy gives the rows' text without the blanks that fill them out.
  #copy(event) {
    const text = document.getSelection()?.toString() ?? '';
    if (!text || !event.clipboardData) return;
    event.clipboardData.setData('text/plain', text.split('\n').map((line) => line.trimEnd())
      .join('\n'));
    event.preventDefault();
  }
}

// A row's text changed in its own text node, which the page has from the start: a new node in
// its place would be styled and added to the layout anew.
function setText(element, text) {
  if (element.childNodes.length === 1 && element.firstChild.nodeType === Node.TEXT_NODE) {
    element.firstChild.data = text;
  } else {
    element.textContent = text;
  }
}

// The scroll position that shows [at, at + size) with `margin` around it, moving as little as
// it can from `scroll` in a view of `view`.
export function keptInSight(scroll, view, at, size, margin) {
  if (at - margin < scroll) return Math.max(0, at - margin);
  if (at + size + margin > scroll + view) return at + size + margin - view;
  return scroll;
}

// A row as a screen reader should hear it: without the frame's lines and runs of blanks.
function spokenText(row) {
  return row.replace(kBoxCharacters, ' ').replace(/ +/g, ' ').trim();
}

// The bell: one short tone at a time, where the browser lets the page play one; bells while it
// sounds are part of it. The tones rung so far are on the page's `data-bells`.
const kToneSeconds = 0.15;

export class Bell {
  #audio = null;
  #endsAt = -Infinity;
  #tones = 0;

  ring() {
    const now = performance.now() / 1000;
    if (now < this.#endsAt) return;
    this.#endsAt = now + kToneSeconds;
    document.documentElement.dataset.bells = ++this.#tones;
    const AudioContext = window.AudioContext ?? window.webkitAudioContext;
    if (!AudioContext) return;
    try {
      this.#audio ??= new AudioContext();
      const audio = this.#audio;
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 800;
      volume.gain.value = 0.1;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + kToneSeconds);
    } catch {
      // no sound where the browser allows none
    }
  }
}
