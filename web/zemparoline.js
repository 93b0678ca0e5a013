// The page: the console program (zemparoline.wasm) on a 25 x 80 text screen of the page's own.
// One run is one instance of the module; after its end the last screen stays until the user
// starts a new puzzle on purpose.
import { PageInput } from './input.mjs';
import { eventClock, KeyQueue, runProgram } from './program.mjs';
import { Bell, PageScreen } from './screen.mjs';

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

async function warmUp(module) {
  for (const puzzle of kWarmUpPuzzles) {
    const keys = new KeyQueue();
    keys.pushText(puzzle, eventClock());
    const view = {
      showRow() {},
      showCursor() {},
      ring() {},
      // The wait after the report: a key, once the wait has begun, ends it. Given at once, it
      // leaves no ten-second timer beside the user's own wait.
      waiting(timeoutMilliseconds) {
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

async function fetchModule(file) {
  let response;
  try {
    response = await fetch(file);
  } catch (error) {
    throw new PageFailure(location.protocol === 'file:' ? 'fromFile' : 'notLoaded', error.message);
  }
  if (!response.ok) throw new PageFailure('notLoaded', `${file}: HTTP ${response.status}`);
  try {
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

// The module is fetched while the page is still being laid out.
let modulePromise = loadModule();

function start() {
  const holder = document.getElementById('console');
  const again = document.getElementById('again');
  const failure = document.getElementById('failure');
  const touchKeys = document.getElementById('touch-keys');
  const touchToggle = document.getElementById('touch-toggle');
  const screen = new PageScreen(document.getElementById('screen'), holder,
    document.getElementById('spoken'));
  const bell = new Bell();
  const keys = new KeyQueue();
  const input = new PageInput(document.getElementById('keys'), keys);
  input.addTouchKeys(touchKeys);

  // The size follows the window; the font's metrics are known once it has loaded.
  // A fit can change the room it fits in (a scroll bar comes or goes): fit once per frame, and
  // only when the room has changed.
  let fitted = '';
  const fit = () => {
    fitted = `${holder.clientWidth}x${holder.clientHeight}`;
    screen.fit();
  };
  new ResizeObserver(() => {
    if (`${holder.clientWidth}x${holder.clientHeight}` !== fitted) requestAnimationFrame(fit);
  }).observe(holder);
  document.fonts?.ready.then(fit);
  fit();

  // The keys on the screen: shown on touch screens, and wherever the user asks for them.
  const coarse = matchMedia('(pointer: coarse)');
  const showTouchKeys = (shown) => {
    touchKeys.hidden = !shown;
    touchToggle.setAttribute('aria-pressed', String(shown));
  };
  showTouchKeys(coarse.matches);
  touchToggle.addEventListener('click', () => {
    showTouchKeys(touchKeys.hidden);
    input.focus();
  });

  document.addEventListener('keydown', (event) => input.keyDownOnThePage(event));

  // A click on the screen gives the keys to the program, unless it made a selection.
  holder.addEventListener('click', () => {
    if (document.getSelection()?.isCollapsed ?? true) input.focus();
  });

  addEventListener('beforeunload', (event) => {
    if (document.documentElement.dataset.run === 'running' && input.typed) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // The button starts a new puzzle only when pressed on purpose: a key that was already down
  // when it appeared, or held since, does nothing.
  let offeredAt = Infinity;
  again.addEventListener('keydown', (event) => {
    if (event.repeat || event.timeStamp < offeredAt) event.preventDefault();
  });
  const offer = () => {
    again.hidden = false;
    offeredAt = new Event('offered').timeStamp;
  };

  let warming = null;
  const view = {
    showRow: (row, text) => screen.showRow(row, text),
    showCursor: (row, column, insert) => screen.showCursor(row, column, insert),
    ring: () => bell.ring(),
    waiting: () => {
      screen.announce();
      warming ??= modulePromise.then((module) => whenIdle(() => warmUp(module).catch(() => {})));
    },
  };

  function fail(error) {
    const kind = error instanceof PageFailure ? error.kind : 'trap';
    console.error(error);
    input.accepting = false;
    failure.textContent = kFailures[kind];
    failure.hidden = false;
    setRunState('failed');
    offer();
  }

  async function play() {
    again.hidden = true;
    failure.hidden = true;
    offeredAt = Infinity;
    setRunState('loading');
    keys.clear();
    screen.reset();
    input.accepting = true;
    input.focus();
    try {
      modulePromise ??= loadModule();
      const module = await modulePromise;
      setRunState('running');
      await runProgram(module, view, keys);
    } catch (error) {
      // A module that did not load is fetched again at the next try.
      if (error instanceof PageFailure) modulePromise = null;
      fail(error);
      return;
    }
    // The final screen stays, and the focus where it was; keys typed now go nowhere.
    screen.announce();
    input.accepting = false;
    keys.clear();
    setRunState('ended');
    offer();
  }
  again.addEventListener('click', play);
  play();

  // Offline after the first visit, where the page is served over HTTP; each visit asks
  // whether the files have changed, which the next visit then shows.
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('sw.js').then((registration) => registration.update())
      .catch(() => {});
  }
}

start();
