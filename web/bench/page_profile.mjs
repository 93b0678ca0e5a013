// Where the slow phone's time goes: one fresh load of the page in Chromium as page_bench.mjs
// --slow-phone loads it (the 390 x 844 phone, its processor throttled 4 times), traced with
// Chrome DevTools' timeline, after one load that is not traced:
//   node web/bench/page_profile.mjs [--cpu] [PAGE_FOLDER] [TRACE.json]
// For the load (navigation to the panel painted), the key (its keydown to its echo painted) and
// the Enter of the heaviest puzzle (to the time line painted) it prints how long the page's
// thread was busy, the kinds of work that took it (self times of the trace's events) and the
// layouts that a script forced, with the script's place. TRACE.json, if named, keeps the trace
// for DevTools' Performance panel. --cpu also samples the page's scripts (V8's profiler, every
// 50 us) while the key and the Enter are pressed and painted, and prints for each the self
// times of the busiest functions: the sampling slows the page a little. Run it with Chromium on
// a few cores of its own (taskset -c 12-14).
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { FileCache } from '../serve.mjs';
import { launchEngine } from '../tests/engines.mjs';
import { startHarnessServer } from '../tests/harness_server.mjs';
import { initScriptSource } from '../tests/in_page.mjs';
import { watchPage } from './page_watch.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const cpu = process.argv.includes('--cpu');
const [folderArgument, tracePath] = process.argv.slice(2)
  .filter((argument) => argument !== '--cpu');
const folder = folderArgument ?? join(here, '..', '..', 'build', 'web', 'page');
const kCategories = ['devtools.timeline', 'disabled-by-default-devtools.timeline',
  'disabled-by-default-devtools.timeline.stack', 'blink.user_timing', 'v8.execute', 'loading'];
// Events that only wrap others.
const kWrappers = new Set(['RunTask', 'ThreadControllerImpl::RunTask']);

const pause = (milliseconds) => new Promise((resolve) => { setTimeout(resolve, milliseconds); });

// V8's sampling profiler on the page's thread, one stretch at a time.
async function startSampling(session) {
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 50 });
}

// The self time of each function in a profile, in microseconds, busiest first.
function selfTimes({ nodes, samples, timeDeltas }) {
  const byId = new Map(nodes.map((node) => [node.id, node.callFrame]));
  const times = new Map();
  for (const [index, id] of samples.entries()) {
    const frame = byId.get(id);
    if (['(idle)', '(program)', '(garbage collector)'].includes(frame.functionName)) continue;
    const name = `${frame.functionName || '(anonymous)'}@${frame.url.split('/').pop()}:` +
      `${frame.lineNumber + 1}`;
    times.set(name, (times.get(name) ?? 0) + (timeDeltas[index + 1] ?? 0));
  }
  return [...times].sort((a, b) => b[1] - a[1]);
}

// One load with the benchmark's keys; resolves with the trace's events when `traced`. The page
// is asked for its times only once they are likely taken (each question runs on its thread).
async function oneLoad(engine, cache, traced) {
  const server = await startHarnessServer(folder,
    { initScript: initScriptSource({ clock: false, beforeLoad: watchPage }), cache });
  const page = await engine.newPage({ phone: true, cpuSlowdown: 4 });
  const events = [];
  const trace = traced ? await page.context.newCDPSession(page.page) : null;
  const profiles = {};
  const sampled = async (name, action) => {
    if (trace && cpu) await trace.send('Profiler.start');
    await action();
    if (trace && cpu) profiles[name] = (await trace.send('Profiler.stop')).profile;
  };
  try {
    if (trace && cpu) await startSampling(trace);
    if (trace) {
      trace.on('Tracing.dataCollected', ({ value }) => events.push(...value));
      await trace.send('Tracing.start', { transferMode: 'ReportEvents',
        traceConfig: { includedCategories: kCategories } });
    }
    const taken = async (name, quiet) => {
      await pause(quiet);
      while (!await page.evaluate((key) => window.pageTimes[key] !== undefined, name)) {
        await pause(50);
      }
    };
    await page.goto(server.address);
    await taken('panelPainted', 2500);
    await sampled('key', async () => {
      await page.typeText('5');
      await taken('echoPainted', 600);
    });
    await page.keyDown('Backspace');
    await page.keyUp('Backspace');
    for (const line of ['2', '2', '4', '4', '8', '8', '103']) {
      await page.typeText(line);
      const enter = async () => {
        await page.keyDown('Enter');
        await page.keyUp('Enter');
      };
      if (line === '103') {
        await sampled('enter', async () => {
          await enter();
          await taken('searchPainted', 600);
        });
      } else {
        await enter();
        await pause(100);
      }
    }
    if (trace) {
      const complete = new Promise((resolve) => { trace.once('Tracing.tracingComplete', resolve); });
      await trace.send('Tracing.end');
      await complete;
    }
  } finally {
    await page.close();
    await server.close();
  }
  return { events, profiles };
}

// The renderer's main thread as nested spans, each with its self time, and the page's marks.
function mainThread(events) {
  const parse = events.find((event) => event.name === 'ParseHTML');
  const own = events.filter((event) => event.pid === parse.pid && event.tid === parse.tid &&
    event.ph === 'X').sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const spans = [];
  const open = [];
  for (const event of own) {
    const span = { event, start: event.ts, end: event.ts + (event.dur ?? 0), parent: null };
    span.self = span.end - span.start;
    while (open.length > 0 && open.at(-1).end <= span.start) open.pop();
    const parent = open.at(-1);
    if (parent && span.end <= parent.end) {
      parent.self -= span.end - span.start;
      span.parent = parent;
    }
    spans.push(span);
    open.push(span);
  }
  const marks = events.filter((event) => event.pid === parse.pid &&
    event.cat?.includes('blink.user_timing'));
  return { spans, marks };
}

const ms = (microseconds) => (microseconds / 1000).toFixed(1).padStart(6);

// The script's place of a forced layout or style: function@file:line, innermost first.
function stackOf(event) {
  const frames = event.args?.beginData?.stackTrace ?? event.args?.data?.stackTrace ?? [];
  return frames.slice(0, 3).map((frame) =>
    `${frame.functionName || '(anonymous)'}@${frame.url.split('/').pop()}:${frame.lineNumber}`)
    .join(' < ');
}

function summarise(title, { spans }, from, to, profile) {
  const inside = spans.filter((span) => span.start >= from && span.start < to);
  const busy = inside.filter((span) => !span.parent)
    .reduce((sum, span) => sum + span.end - span.start, 0);
  console.log(`${title}: ${ms(to - from).trim()} ms, the page's thread busy ${ms(busy).trim()} ms`);
  const byName = new Map();
  for (const span of inside) {
    if (kWrappers.has(span.event.name)) continue;
    byName.set(span.event.name, (byName.get(span.event.name) ?? 0) + span.self);
  }
  for (const [name, self] of [...byName].sort((a, b) => b[1] - a[1]).slice(0, 12)) {
    console.log(`  ${ms(self)} ms  ${name}`);
  }
  if (profile) {
    console.log('  scripts, self times:');
    for (const [name, self] of selfTimes(profile).slice(0, 12)) {
      console.log(`  ${ms(self)} ms  ${name}`);
    }
  }
  for (const span of inside) {
    const stack = ['Layout', 'UpdateLayoutTree'].includes(span.event.name) && stackOf(span.event);
    if (stack) {
      console.log(`  forced ${span.event.name} ${ms(span.end - span.start).trim()} ms at ` +
        `+${ms(span.start - from).trim()} ms: ${stack}`);
    }
  }
}

const engine = await launchEngine('chromium');
try {
  const cache = new FileCache();
  await oneLoad(engine, cache, false);
  const { events, profiles } = await oneLoad(engine, cache, true);
  if (tracePath) writeFileSync(tracePath, JSON.stringify({ traceEvents: events }));
  const thread = mainThread(events);
  const mark = (name, which = 0) => thread.marks.filter((event) => event.name === name).at(which)
    ?.ts;
  summarise('load to panel painted', thread, mark('navigationStart'), mark('panelPainted'));
  summarise('key to echo painted', thread, mark('keydown'), mark('echoPainted'), profiles.key);
  summarise('Enter to time line painted', thread, mark('keydown', -1), mark('searchPainted'),
    profiles.enter);
} finally {
  await engine.close();
}
