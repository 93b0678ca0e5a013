// WebKitWebDriver's start: the harness talks to the driver it started, not to a process that
// took the port picked for it first.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { test } from 'node:test';

import { engineMissing, findEngine, freePort, listeningPorts, startWebKitDriver }
  from './engines.mjs';

const missing = engineMissing('webkit');
if (missing) console.log(`# WebKitWebDriver's start: SKIPPED, ${missing}`);

test('WebKitWebDriver is used only once it listens on its port, another if that was taken',
  { skip: missing ?? false, timeout: 90_000 }, async () => {
    // Another process on the first port picked, answering /status as a driver would.
    const impostor = createServer((request, response) => {
      response.writeHead(200, { 'content-type': 'application/json' });
      response.end('{"value":{"ready":true,"message":"impostor"}}');
    });
    await new Promise((done) => impostor.listen(0, '127.0.0.1', done));
    const taken = impostor.address().port;
    const picked = [];
    const pickPort = async () => {
      picked.push(picked.length === 0 ? taken : await freePort());
      return picked.at(-1);
    };
    let driver;
    try {
      driver = await startWebKitDriver(findEngine('webkit').browser, process.env.DISPLAY ?? ':0',
        { pickPort });
      assert.equal(picked.length, 2, `ports picked: ${picked.join(', ')}`);
      assert.equal(driver.address, `http://127.0.0.1:${picked[1]}`);
      if (listeningPorts(driver.pid) !== null) {
        assert.ok(listeningPorts(driver.pid).has(picked[1]), 'the driver listens on its port');
      }
      const status = await (await fetch(`${driver.address}/status`)).json();
      assert.notEqual(status.value.message, 'impostor');
      assert.equal(status.value.ready, true);
    } finally {
      driver?.stop();
      await new Promise((done) => impostor.close(done));
    }
  });
