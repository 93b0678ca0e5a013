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

  // The views: a desktop, a phone, and a phone held sideways with a soft keyboard that leaves
  // 170 px of its height (a window of that size where the engine has no phone).
  const kViews = [
    { name: '' },
    { name: ', on a phone', phone: true },
    { name: ', held sideways with a soft keyboard open', phone: true,
      viewport: { width: 844, height: 390 }, keyboardLeaves: 170 },
  ];

  for (const { name, phone: onPhone = false, viewport, keyboardLeaves } of kViews) {
    test(`axe finds nothing at the panel, mid-entry, after a solve and at the end${name}`,
      async (context) => {
        const phone = onPhone && fixture.browser.supports('phone');
        if (onPhone && !phone && !viewport) {
          context.skip('no phone in this engine');
          return;
        }
        const screen = await fixture.open({ phone, viewport });
        if (!phone) await screen.click('#touch-toggle');
        if (keyboardLeaves) await screen.setViewport({ ...viewport, height: keyboardLeaves });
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
