// What the page's benchmarks watch in the page: when each awaited text is first on the screen
// and when the frame that paints it is done, in window.pageTimes, each also marked on the
// page's performance timeline (for a trace) as it is taken.

// Runs in the page before its scripts. Reads the rows of #screen, or of xterm.js's DOM renderer.
export function watchPage() {
  const times = { longestTask: 0 };
  window.pageTimes = times;
  if (PerformanceObserver.supportedEntryTypes?.includes('longtask')) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        times.longestTask = Math.max(times.longestTask, entry.duration);
      }
    }).observe({ type: 'longtask' });
  }
  addEventListener('keydown', (event) => {
    times.keyDown = event.timeStamp;
    performance.mark('keydown');
  }, true);
  addEventListener('paste', () => painted('paste', performance.now()), true);
  const painted = (name, from) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      times[name] = performance.now() - from;
      performance.mark(name);
    };
    channel.port2.postMessage(0);
  });
  const rows = () => {
    const own = document.querySelectorAll('#screen > .row');
    return own.length === 25 ? own : document.querySelectorAll('.xterm-rows > div');
  };
  const row = (number) => rows()[number - 1]?.textContent ?? '';
  const check = () => {
    const now = performance.now();
    if (!times.panel && row(25).includes('╝')) {
      times.panel = now;
      painted('panelPainted', 0);
    }
    if (!times.echo && row(2).includes('?   5')) {
      times.echo = now - times.keyDown;
      painted('echoPainted', times.keyDown);
    }
    if (!times.search && row(20).includes('T =')) {
      times.search = now - times.keyDown;
      times.timeLine = row(20).trim();
      painted('searchPainted', times.keyDown);
    }
  };
  new MutationObserver(check).observe(document, { subtree: true, childList: true,
    characterData: true });
}
