// What the harness runs in the page before the page's own scripts, as the source of one
// classic script: a record of the page's errors, and on request a clock that the test moves.

// Runs in the page. Keeps the page's uncaught errors, rejections and console errors in
// window.__harness.errors.
function recordErrors() {
  const harness = window.__harness;
  const text = (value) =>
    (value instanceof Error ? `${value.name}: ${value.message}` : String(value));
  addEventListener('error', (event) => {
    if (!(event instanceof ErrorEvent)) return;
    // The engine's notice that it kept a size change for the next frame, which a window
    // resized under the page can cause at any time; the page loses nothing by it.
    if (/^ResizeObserver loop/.test(event.message) && !event.error) return;
    harness.errors.push(text(event.error ?? event.message));
  });
  addEventListener('unhandledrejection', (event) => {
    harness.errors.push(`unhandled rejection: ${text(event.reason)}`);
  });
  const consoleError = console.error.bind(console);
  console.error = (...values) => {
    harness.errors.push(values.map(text).join(' '));
    consoleError(...values);
  };
}

// Runs in the page. The page's time runs on as real time does, plus whatever the test adds
// with advance(ms): performance.now, Date, event time stamps and the frames' times all move
// together, and the timers that fall due by then run at once, in the order they fall due.
// pause() stops the page's time, so that nothing falls due but by advance(), and resume()
// lets it run on from there; events keep their order while it stands still (their time stamps
// still run, moved by what advance() added), so that keys typed then stay in order. timers() lists the pending ones as { delay, remaining }, so a
// test can see that a wait has begun before it moves the time.
function installClock() {
  const realNow = performance.now.bind(performance);
  const RealDate = Date;
  const realSetTimeout = setTimeout;
  const realClearTimeout = clearTimeout;
  const realAnimationFrame = requestAnimationFrame;
  const timeStamp = Object.getOwnPropertyDescriptor(Event.prototype, 'timeStamp');
  let offset = 0;
  let pausedAt = null;
  const now = () => pausedAt ?? realNow() + offset;
  const timers = new Map();
  let lastId = 0;

  function arm(timer) {
    realClearTimeout(timer.handle);
    if (pausedAt !== null && timer.due > pausedAt) return;
    timer.handle = realSetTimeout(() => fire(timer), Math.max(0, timer.due - now()));
  }
  function fire(timer) {
    if (!timers.has(timer.id)) return;
    if (timer.due > now()) {
      arm(timer);
      return;
    }
    if (timer.repeat) {
      timer.due += Math.max(1, timer.delay);
      arm(timer);
    } else {
      timers.delete(timer.id);
    }
    if (typeof timer.callback === 'function') timer.callback(...timer.args);
  }
  function start(callback, delay, args, repeat) {
    const timer = { id: ++lastId, callback, args, repeat, delay: Math.max(0, Number(delay) || 0) };
    timer.due = now() + timer.delay;
    timers.set(timer.id, timer);
    arm(timer);
    return timer.id;
  }
  function stop(id) {
    const timer = timers.get(id);
    if (!timer) return;
    realClearTimeout(timer.handle);
    timers.delete(id);
  }

  window.setTimeout = (callback, delay, ...args) => start(callback, delay, args, false);
  window.setInterval = (callback, delay, ...args) => start(callback, delay, args, true);
  window.clearTimeout = stop;
  window.clearInterval = stop;
  performance.now = now;
  window.requestAnimationFrame = (callback) =>
    realAnimationFrame((time) => callback(time + offset));
  Object.defineProperty(Event.prototype, 'timeStamp', {
    configurable: true, enumerable: true, get() { return timeStamp.get.call(this) + offset; },
  });
  window.Date = new Proxy(RealDate, {
    construct(target, args, newTarget) {
      return Reflect.construct(target, args.length > 0 ? args : [RealDate.now() + offset],
        newTarget);
    },
    apply() { return new RealDate(RealDate.now() + offset).toString(); },
    get(target, property, receiver) {
      if (property === 'now') return () => RealDate.now() + offset;
      return Reflect.get(target, property, receiver);
    },
  });

  function rearm() {
    const due = [...timers.values()].sort((a, b) => a.due - b.due || a.id - b.id);
    for (const timer of due) arm(timer);
  }

  window.__harness.clock = {
    advance(milliseconds) {
      offset += milliseconds;
      if (pausedAt !== null) pausedAt += milliseconds;
      rearm();
    },
    pause() {
      pausedAt = now();
    },
    resume() {
      if (pausedAt === null) return;
      offset = pausedAt - realNow();
      pausedAt = null;
      rearm();
    },
    timers() {
      const at = now();
      return [...timers.values()]
        .map((timer) => ({ delay: timer.delay, remaining: timer.due - at }));
    },
  };
}

// The script for a page: the error record, the clock if asked for, then the test's own
// function (a function of no arguments, or its source).
export function initScriptSource({ clock = false, beforeLoad } = {}) {
  const parts = [
    'window.__harness = { errors: [] };',
    `(${recordErrors})();`,
  ];
  if (clock) parts.push(`(${installClock})();`);
  if (beforeLoad) parts.push(`(${beforeLoad})();`);
  return `${parts.join('\n')}\n`;
}
