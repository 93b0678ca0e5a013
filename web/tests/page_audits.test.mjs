// The page as tools that nobody here wrote judge it: axe-core's accessibility rules at each
// stage of a run, on a desktop and on a phone, with the keys on the screen shown.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { describeEngines } from './browser.mjs';
import { testPackage } from './packages.mjs';
import { kTimeLine, pageFixture } from './page_fixture.mjs';

const { default: axe } = await testPackage('axe-core');

// Runs in the page: axe's source, once.
function loadAxe(source) {
  if (window.axe) return;
  const script = document.createElement('script');
  script.textContent = source;
  document.head.append(script);
}

// Runs in the page: what axe finds, each rule with the elements it names.
async function axeViolations() {
  const results = await window.axe.run(document, { resultTypes: ['violations'] });
  return results.violations.map((violation) =>
    `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

describeEngines('the page under audit', { timeout: 240_000 }, (engine) => {
  const fixture = pageFixture(engine);

  async function expectNoViolations(screen, stage) {
    await screen.evaluate(loadAxe, axe.source);
    assert.deepEqual(await screen.evaluate(axeViolations), [], `what axe finds ${stage}`);
  }

  for (const phone of [false, true]) {
    test(`axe finds nothing at the panel, mid-entry, after a solve and at the end${
      phone ? ', on a phone' : ''}`, async (context) => {
      if (phone && !fixture.browser.supports('phone')) {
        context.skip('no phone in this engine');
        return;
      }
      const screen = await fixture.open({ phone });
      if (!phone) await screen.click('#touch-toggle');
      await expectNoViolations(screen, 'at the panel');
      for (const line of ['3', '7', '2']) {
        await screen.type(line);
        await screen.press('Enter');
      }
      await screen.type('9');
      await screen.waitForRow(5, ' 4. BROJ  ?   9');
      await expectNoViolations(screen, 'mid-entry');
      await screen.press('Enter');
      for (const line of ['1', '4', '347']) {
        await screen.type(line);
        await screen.press('Enter');
      }
      await screen.waitForRow(20, kTimeLine);
      await expectNoViolations(screen, 'after a solve');
      await screen.press('Space');
      await screen.waitForNewPuzzleOffer();
      await expectNoViolations(screen, 'at the end');
      await fixture.close();
    });
  }
});
