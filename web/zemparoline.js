// The page: the console program (zemparoline.wasm) on a 25 x 80 text screen of the page's own.
// One run is one instance of the module; after its end the last screen stays until the user
// starts a new puzzle on purpose.
import { PageInput } from './input.mjs';
import { eventClock, KeyQueue, runProgram } from './program.mjs';
import { Bell, PageScreen } from './screen.mjs';
import { copyText, puzzleAddress, reportText, shareAddress, takeAddressPuzzle } from
  './share.mjs';

// The smallest module with a 128-bit SIMD instruction: engines that validate it run the
// program's lanes in vectors.
const kSimdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1,
  0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);

const kFailures = {
  noWebAssembly: 'Ovaj preglednik ne može pokrenuti program: nema podrške za WebAssembly. ' +
    'Otvorite stranicu u novijem pregledniku.',
  notLoaded: 'Program se nije mogao učitati. Provjerite vezu i pokušajte ponovno.',
  fromFile: 'Program se ne može učitati iz datoteke na disku: stranicu treba otvoriti s web ' +
    'poslužitelja.',
  broken: 'Datoteka programa je oštećena. Pokušajte ponovno.',
  trap: 'Program je zastao zbog unutarnje pogreške. Započnite novi zadatak.',
};

// A fresh module runs in the engine's quick first tier, which the first search would feel. So
// while the user types, the page runs the heaviest puzzle of each engine (narrow and wide) in an
// instance of its own, unseen, and the engine optimises the search before the user's runs.
const kWarmUpPuzzles = ['2\r2\r4\r4\r8\r8\r103\r', '10\r10\r10\r10\r10\r10\r104\r'];

// The first puzzle's digits are keydowns on a field of its own, shown on a screen of its own,
// neither of them in the page: the page's key path, from the keydown to the row and the cursor,
// has then run once, and the user's first key finds it compiled rather than compiling it. The
// line ends are text, which every engine gives the program alike.
function typeAsKeydowns(keys, puzzle) {
  const field = document.createElement('textarea');
  new PageInput(field, keys).accepting = true;
  for (const character of puzzle) {
    if (character === '\r') keys.pushText(character, eventClock());
    else field.dispatchEvent(new KeyboardEvent('keydown', { key: character, cancelable: true }));
  }
}

function unseenScreen() {
  const screen = document.getElementById('screen').cloneNode(true);
  const holder = document.createElement('div');
  holder.append(screen);
  return new PageScreen(screen, holder, document.createElement('div'));
}

async function warmUp(module) {
  for (const [index, puzzle] of kWarmUpPuzzles.entries()) {
    const keys = new KeyQueue();
    if (index === 0) typeAsKeydowns(keys, puzzle);
    else keys.pushText(puzzle, eventClock());
    const screen = unseenScreen();
    const view = {
      showRow: (row, text) => screen.showRow(row, text),
      showCursor: (row, column, insert) => screen.showCursor(row, column, insert),
      ring() {},
      // The wait after the report: a key, once the wait has begun, ends it. Given at once, it
      // leaves no ten-second timer beside the user's own wait.
      waiting(timeoutMilliseconds) {
        screen.announce();
        if (timeoutMilliseconds > 1000) keys.pushText(' ', eventClock());
      },
    };
    await runProgram(module, view, keys);
  }
}

// When the page has nothing else to do.
function whenIdle(task) {
  if (typeof requestIdleCallback === 'function') requestIdleCallback(task, { timeout: 2000 });
  else setTimeout(task, 200);
}

class PageFailure extends Error {
  constructor(kind, detail) {
    super(detail ? `${kind}: ${detail}` : kind);
    this.kind = kind;
  }
}

function setRunState(state) {
  document.documentElement.dataset.run = state;
}

// The fetch of the module that the page began before it loaded this script, taken once: a
// later try fetches anew. It gives the response, and the module's compile where it has begun one.
function takeEarlyFetch(file) {
  const early = window.zemparolineEarlyFetch;
  window.zemparolineEarlyFetch = undefined;
  return file === 'zemparoline.wasm' ? early : undefined;
}

async function fetchModule(file) {
  let response;
  let compiling;
  try {
    ({ response, compiling } = await (takeEarlyFetch(file) ??
      fetch(file).then((answer) => ({ response: answer }))));
  } catch (error) {
    throw new PageFailure(location.protocol === 'file:' ? 'fromFile' : 'notLoaded', error.message);
  }
  if (!response.ok) throw new PageFailure('notLoaded', `${file}: HTTP ${response.status}`);
  try {
    if (compiling) return await compiling;
    // A server that sends the module under another type still sends the module.
    const type = response.headers.get('Content-Type') ?? '';
    if (type.split(';')[0].trim() === 'application/wasm') {
      return await WebAssembly.compileStreaming(response);
    }
    return await WebAssembly.compile(await response.arrayBuffer());
  } catch (error) {
    throw new PageFailure('broken', error.message);
  }
}

// Marked as handled at once: it is awaited when a run starts, which may be later.
function loadModule() {
  let loading;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    loading = Promise.reject(new PageFailure('noWebAssembly'));
  } else {
    const simd = WebAssembly.validate(kSimdProbe);
    loading = fetchModule(simd ? 'zemparoline.wasm' : 'zemparoline-nosimd.wasm');
  }
  loading.catch(() => {});
  return loading;
}

// The module's fetch and compile began with this script's.
let modulePromise = loadModule();

// A soft keyboard that overlays the page, rather than resizing it as interactive-widget asks,
// leaves less of it visible: the visual viewport, or the VirtualKeyboard API's keyboard where
// the browser has one. The page then fits into what is left, so that the row being typed (the
// screen follows the cursor) and the keys on the screen stay in view.
function fitAboveKeyboard() {
  const root = document.documentElement;
  const keyboard = navigator.virtualKeyboard;
  const fit = () => {
    const viewport = window.visualViewport;
    // In CSS px of the page: a pinch zoom alone leaves it as it is.
    let visible = viewport ? viewport.height * viewport.scale : innerHeight;
    if (keyboard) visible = Math.min(visible, innerHeight - keyboard.boundingRect.height);
    if (visible < innerHeight - 1) {
      root.style.setProperty('--visible-height', `${visible}px`);
      root.dataset.keyboard = 'over';
    } else {
      root.style.removeProperty('--visible-height');
      delete root.dataset.keyboard;
    }
  };
  window.visualViewport?.addEventListener('resize', fit);
  keyboard?.addEventListener('geometrychange', fit);
  addEventListener('resize', fit);
}

// The style sheet sizes the screen to its holder, which follows the window; the screen then
// keeps the cursor in view, once per frame, when the room has changed. The holder's outer box
// is watched: the inner one changes again as a scroll bar comes or goes, within one frame. The
// first fit comes with the watch's first notice, at the first frame, which has laid the page out
// anyway: fitted at once, it would lay out the page still being loaded.
function fitToHolder(screen, holder) {
  let fitted = '';
  const room = () => `${holder.clientWidth}x${holder.clientHeight}`;
  const fit = () => {
    fitted = room();
    screen.fit();
  };
  new ResizeObserver(() => {
    if (room() !== fitted) requestAnimationFrame(fit);
  }).observe(holder, { box: 'border-box' });
  document.fonts?.ready.then(fit);
}

// The keys on the screen: shown on touch screens, and wherever the user asks for them. The
// style sheet shows them on touch screens before this runs; data-shown is the choice.
function offerTouchKeys(touchKeys, toggle, input) {
  input.addTouchKeys(touchKeys);
  let shown = matchMedia('(pointer: coarse)').matches;
  const show = (showing) => {
    shown = showing;
    touchKeys.dataset.shown = String(shown);
    toggle.setAttribute('aria-pressed', String(shown));
  };
  show(shown);
  toggle.addEventListener('click', () => {
    show(!shown);
    input.focus();
  });
}

// Keys pressed while nothing has the focus, and a click on the screen, give the keys back to
// the program; a click that made a selection leaves them.
function keepKeysWithTheProgram(holder, input) {
  document.addEventListener('keydown', (event) => input.keyDownOnThePage(event));
  holder.addEventListener('click', () => {
    if (document.getSelection()?.isCollapsed ?? true) input.focus();
  });
}

// Leaving the page while a run has keys typed into it asks first.
function askBeforeLeavingARun(input) {
  addEventListener('beforeunload', (event) => {
    if (document.documentElement.dataset.run === 'running' && input.typed) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
}

// The button that starts a new puzzle, only when pressed on purpose: a key that was already
// down when it appeared, or held since, does nothing.
class AgainButton {
  #button;
  #offeredAt = Infinity;

  constructor(button, press) {
    this.#button = button;
    button.addEventListener('keydown', (event) => {
      if (event.repeat || event.timeStamp < this.#offeredAt) event.preventDefault();
    });
    button.addEventListener('click', press);
  }

  offer() {
    this.#button.hidden = false;
    this.#offeredAt = new Event('offered').timeStamp;
  }

  withdraw() {
    this.#button.hidden = true;
    this.#offeredAt = Infinity;
  }
}

// What the buttons after a report tell.
const kTold = {
  copied: 'Kopirano.',
  addressCopied: 'Adresa zadatka je kopirana.',
  refused: 'Preglednik nije dopustio kopiranje.',
};

// After a run's report, "Kopiraj" copies it as text and "Podijeli" (shown on touch screens)
// shares the puzzle's address; a line says how it went.
class TakeAwayButtons {
  #copy;
  #share;
  #told;
  #report = null;
  #address = null;

  constructor({ copy, share, told }) {
    this.#copy = copy;
    this.#share = share;
    this.#told = told;
    copy.addEventListener('click', async () => {
      this.#tell((await copyText(this.#report)) ? kTold.copied : kTold.refused);
    });
    share.addEventListener('click', async () => {
      const outcome = await shareAddress(this.#address);
      this.#tell({ copied: kTold.addressCopied, failed: kTold.refused }[outcome] ?? '');
    });
  }

  offer(rows) {
    this.#report = reportText(rows);
    this.#address = puzzleAddress(rows, location.href);
    this.#copy.hidden = this.#report === null;
    this.#share.hidden = this.#address === null;
    this.#tell('');
  }

  withdraw() {
    this.#copy.hidden = true;
    this.#share.hidden = true;
    this.#tell('');
  }

  #tell(text) { this.#told.textContent = text; }
}

// What the program shows goes to the screen and the bell. Its first wait for the user warms
// the engine up, once for the page.
let warming = null;
function programView(screen, bell) {
  return {
    showRow: (row, text) => screen.showRow(row, text),
    showCursor: (row, column, insert) => screen.showCursor(row, column, insert),
    ring: () => bell.ring(),
    waiting: () => {
      screen.announce();
      warming ??= modulePromise.then((module) => whenIdle(() => warmUp(module).catch(() => {})));
    },
  };
}

// The task after the page's next frame has been drawn.
function afterNextFrame() {
  return new Promise((resolve) => {
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(0);
    });
  });
}

// The life of the runs: each from its program's first screen to its end or its failure, after
// which the last screen stays and the button offers the next. The first types the puzzle of
// the page's address, if any, as a paste would. The page comes with the first screen drawn:
// the first program starts once it has been painted, so that the visitor sees it first, while
// the keys typed meanwhile wait for the program.
class Runs {
  #screen;
  #keys;
  #input;
  #view;
  #failure;
  #again;
  #takeAway;
  #addressPuzzle = takeAddressPuzzle();
  #firstScreenPainted = afterNextFrame();

  constructor({ screen, bell, keys, input, failure, again, takeAway }) {
    this.#screen = screen;
    this.#keys = keys;
    this.#input = input;
    this.#view = programView(screen, bell);
    this.#failure = failure;
    this.#again = new AgainButton(again, () => this.play());
    this.#takeAway = new TakeAwayButtons(takeAway);
  }

  async play() {
    this.#begin();
    try {
      modulePromise ??= loadModule();
      const module = await modulePromise;
      await this.#firstScreenPainted;
      this.#input.focus();
      setRunState('running');
      await runProgram(module, this.#view, this.#keys);
    } catch (error) {
      // A module that did not load is fetched again at the next try.
      if (error instanceof PageFailure) modulePromise = null;
      this.#fail(error);
      return;
    }
    this.#end();
  }

  #begin() {
    this.#again.withdraw();
    this.#takeAway.withdraw();
    this.#failure.hidden = true;
    setRunState('loading');
    this.#keys.clear();
    this.#keys.pushText(this.#addressPuzzle, eventClock());
    this.#addressPuzzle = '';
    this.#screen.reset();
    this.#input.accepting = true;
  }

  // The final screen stays, and the focus where it was; keys typed now go nowhere.
  #end() {
    this.#screen.announce();
    this.#input.accepting = false;
    this.#keys.clear();
    setRunState('ended');
    this.#again.offer();
    this.#takeAway.offer(this.#screen.text());
  }

  #fail(error) {
    const kind = error instanceof PageFailure ? error.kind : 'trap';
    console.error(error);
    this.#screen.blankUnlessShown();
    this.#input.accepting = false;
    this.#failure.textContent = kFailures[kind];
    this.#failure.hidden = false;
    setRunState('failed');
    this.#again.offer();
  }
}

// Offline after the first visit, where the page is served over HTTP; each later visit asks
// whether the files have changed, which the next visit then shows. The worker is registered
// once the page has fetched its files, so that its install finds them in the browser's cache.
function keepThePageOffline() {
  if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return;
  const revisit = Boolean(navigator.serviceWorker.controller);
  const loaded = new Promise((resolve) => {
    if (document.readyState === 'complete') resolve();
    else addEventListener('load', resolve, { once: true });
  });
  Promise.all([loaded, modulePromise?.catch(() => {})])
    .then(() => navigator.serviceWorker.register('sw.js'))
    .then((registration) => (revisit ? registration.update() : undefined))
    .catch(() => {});
}

function start() {
  const holder = document.getElementById('console');
  const screen = new PageScreen(document.getElementById('screen'), holder,
    document.getElementById('spoken'));
  const keys = new KeyQueue();
  const input = new PageInput(document.getElementById('keys'), keys);
  fitToHolder(screen, holder);
  fitAboveKeyboard();
  offerTouchKeys(document.getElementById('touch-keys'), document.getElementById('touch-toggle'),
    input);
  keepKeysWithTheProgram(holder, input);
  askBeforeLeavingARun(input);
  new Runs({ screen, bell: new Bell(), keys, input, failure: document.getElementById('failure'),
    again: document.getElementById('again'),
    takeAway: { copy: document.getElementById('copy'), share: document.getElementById('share'),
      told: document.getElementById('told') } }).play();
  keepThePageOffline();
}

start();
