// Times the page in each browser engine, medians of fresh page loads (each in a new browser
// context, so with nothing cached, after one load that is not counted), and weighs what a load
// fetches:
//   node web/bench/page_bench.mjs [--slow-phone] [PAGE_FOLDER[,PAGE_FOLDER...]] [LOADS]
// with the engines of ZEMPAROLINE_BROWSERS (comma-separated; chromium, firefox and webkit by
// default). --slow-phone: Chromium alone, as the 390 x 844 phone of the tests with its
// processor throttled 4 times (as Lighthouse's phone is). Several folders (two builds of the
// page, before and after a change) are loaded in turn, so that a machine whose load changes
// weighs on each alike. Each time is measured inside the page, on its own clock:
//   load to panel  from the start of the navigation until the screen shows the title panel
//   key to echo    from a key's keydown until the screen shows its echo
//   search         from the Enter of the heaviest puzzle (2 2 4 4 8 8 to 103, no chain)
//                  until the screen shows the time line
// each "painted" until the first task after the frame that paints it (the frame's
// requestAnimationFrame, then a message); longest task: the longest time the page's thread
// was busy during the search, where the engine reports long tasks (50 ms and more only, 0
// when there was none); 1 MB paste: from a paste of 1 MB into the first line of a new puzzle
// until the frame that shows it is painted. The weight is that of the files the page fetched,
// as they are, with gzip -9 and with brotli.
import { readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

import { Browser, engines } from '../tests/browser.mjs';
import { engineMissing } from '../tests/engines.mjs';
import { watchPage } from './page_watch.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const slowPhone = process.argv.includes('--slow-phone');
const [folderArgument, loadsArgument] = process.argv.slice(2)
  .filter((argument) => argument !== '--slow-phone');
const folders = (folderArgument ?? join(here, '..', '..', 'build', 'web', 'page')).split(',');
const loads = Number(loadsArgument ?? 7);
const kSlowPhone = { phone: true, cpuSlowdown: 4 };

// Each question to the page runs a script of the driver on the page's thread (the first one
// installs the driver's helpers: 30 ms on the slow phone), so the times are asked for only
// after they are likely to be taken, and asked again until they are.
const kQuiet = { load: slowPhone ? 2500 : 1000, key: slowPhone ? 600 : 300 };
const pause = (milliseconds) => new Promise((resolve) => { setTimeout(resolve, milliseconds); });

async function oneLoad(browser) {
  const screen = await browser.open({ beforeLoad: watchPage, ...(slowPhone ? kSlowPhone : {}) });
  const timesHave = async (key, quiet) => {
    await pause(quiet);
    return screen.waitFor(key, () => screen.evaluate(
      (name) => window.pageTimes[name] !== undefined, key), 60_000);
  };
  await timesHave('panelPainted', kQuiet.load);
  await screen.waitForPanel();
  await screen.type('5');
  await timesHave('echoPainted', kQuiet.key);
  await screen.press('Backspace', 'Backspace');
  for (const line of ['2', '2', '4', '4', '8', '8', '103']) {
    await screen.type(line);
    if (line === '103') await screen.evaluate(() => { window.pageTimes.longestTask = 0; });
    await screen.press('Enter');
  }
  await timesHave('searchPainted', kQuiet.key);
  const times = await screen.evaluate(() => ({ ...window.pageTimes,
    fetched: [location.pathname, ...performance.getEntriesByType('resource')
      .map((entry) => new URL(entry.name).pathname)] }));
  // A new puzzle, and a paste of 1 MB into its first line.
  await screen.press('Space');
  await screen.waitForRunState('ended');
  await screen.click('#again');
  await screen.waitForPanel();
  await screen.paste('1'.repeat(1 << 20));
  await timesHave('paste', 0);
  times.paste = await screen.evaluate(() => window.pageTimes.paste);
  await screen.close();
  return times;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The page's files that a load fetched.
function weigh(folder, paths) {
  const files = [...new Set(paths.map((path) =>
    (path.endsWith('/') ? `${path}index.html` : path)))];
  let raw = 0;
  let gzipped = 0;
  let brotli = 0;
  for (const path of files) {
    const file = join(folder, path);
    if (!statSync(file, { throwIfNoEntry: false })?.isFile()) continue;
    const body = readFileSync(file);
    raw += body.length;
    gzipped += gzipSync(body, { level: 9 }).length;
    brotli += brotliCompressSync(body,
      { params: { [zlib.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
  return `${files.length} files, ${kb(raw)}, ${kb(gzipped)} gzipped, ${kb(brotli)} br` +
    ` (${files.join(' ')})`;
}

const kMeasures = [['load to panel', 'panel'], ['  painted', 'panelPainted'],
  ['key to echo', 'echo'], ['  painted', 'echoPainted'], ['search', 'search'],
  ['  painted', 'searchPainted'], ['longest task', 'longestTask'], ['1 MB paste', 'paste']];

function report(runs, folder) {
  for (const [name, key] of kMeasures) {
    const values = runs.map((run) => run[key]);
    console.log(`  ${name.padEnd(14)} median ${median(values).toFixed(1).padStart(7)} ms` +
      `   (${values.map((value) => value.toFixed(1)).join(' ')})`);
  }
  console.log(`  time lines     ${runs.map((run) => run.timeLine).join(' | ')}`);
  console.log(`  fetched        ${weigh(folder, runs[0].fetched)}`);
}

for (const engine of slowPhone ? ['chromium'] : engines()) {
  const missing = engineMissing(engine);
  if (missing) {
    console.log(`${engine}: skipped, ${missing}`);
    continue;
  }
  const browsers = [];
  try {
    for (const folder of folders) browsers.push(await Browser.start(folder, { engine }));
    // A first load to warm up the browser and the server's compressed files, not counted.
    for (const browser of browsers) await oneLoad(browser);
    const runs = browsers.map(() => []);
    for (let load = 0; load < loads; ++load) {
      for (const [index, browser] of browsers.entries()) runs[index].push(await oneLoad(browser));
    }
    for (const [index, folder] of folders.entries()) {
      console.log(`${engine}${slowPhone ? ', a phone 4 times slower' : ''}, ${loads} loads` +
        `${folders.length > 1 ? ` of ${folder}` : ''}:`);
      report(runs[index], folder);
    }
  } finally {
    for (const browser of browsers) await browser.stop();
  }
}
