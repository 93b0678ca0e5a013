// Times the page in headless Chromium, each a median of fresh page loads:
//   node bench/page_bench.mjs [PAGE_FOLDER] [LOADS]
// load to panel: from the start of the navigation until the screen shows the title panel;
// key to echo: from a key's keydown until the screen shows its echo; search: from the Enter
// of the heaviest puzzle (2 2 4 4 8 8 to 103, no chain) until the screen shows the time line;
// each "painted": until the frame that paints it begins;
// longest task: the longest time the page's thread was busy during that search (tasks of 50 ms
// and more only, 0 when there was none).
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser } from '../tests/browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const folder = process.argv[2] ?? join(here, '..', '..', 'build', 'web', 'page');
const loads = Number(process.argv[3] ?? 7);

// Watches the screen's rows from inside the page: when each awaited text is first shown, and
// when the frame that paints it begins.
function watchPage() {
  const times = { longestTask: 0 };
  window.pageTimes = times;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      times.longestTask = Math.max(times.longestTask, entry.duration);
    }
  }).observe({ type: 'longtask' });
  addEventListener('keydown', (event) => { times.keyDown = event.timeStamp; }, true);
  const painted = (name, from) => requestAnimationFrame(() => {
    times[name] = performance.now() - from;
  });
  const watch = () => {
    const rows = document.querySelectorAll('#screen > .row');
    if (rows.length !== 25) return setTimeout(watch, 1);
    const row = (number) => rows[number - 1].textContent;
    new MutationObserver(() => {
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
    }).observe(document.getElementById('screen'), { subtree: true, childList: true,
      characterData: true });
  };
  watch();
}

async function oneLoad(browser) {
  const screen = await browser.open({ beforeLoad: watchPage });
  const page = screen.page;
  await page.waitForFunction(() => window.pageTimes.panel);
  await screen.type('5');
  await page.waitForFunction(() => window.pageTimes.echo);
  await screen.press('Backspace', 'Backspace');
  for (const line of ['2', '2', '4', '4', '8', '8', '103']) {
    await screen.type(line);
    if (line === '103') await page.evaluate(() => { window.pageTimes.longestTask = 0; });
    await screen.press('Enter');
  }
  await page.waitForFunction(() => window.pageTimes.searchPainted);
  await page.waitForTimeout(200);
  const times = await page.evaluate(() => window.pageTimes);
  await screen.close();
  return times;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const browser = await Browser.start(folder);
try {
  const runs = [];
  for (let load = 0; load < loads; ++load) runs.push(await oneLoad(browser));
  for (const [name, key] of [['load to panel', 'panel'], ['  painted', 'panelPainted'],
    ['key to echo', 'echo'], ['  painted', 'echoPainted'], ['search', 'search'],
    ['  painted', 'searchPainted'], ['longest task', 'longestTask']]) {
    const values = runs.map((run) => run[key]);
    console.log(`${name.padEnd(14)} median ${median(values).toFixed(1).padStart(7)} ms` +
      `   (${values.map((value) => value.toFixed(1)).join(' ')})`);
  }
  console.log(`time lines     ${runs.map((run) => run.timeLine).join(' | ')}`);
} finally {
  await browser.stop();
}
