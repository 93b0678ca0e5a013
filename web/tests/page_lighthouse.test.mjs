// The page as Lighthouse judges it, served by web/serve.mjs, on a phone and on a desktop, in
// Chromium: every audit of accessibility, best practices and SEO passes, and of performance
// the layout shift is none. The timings of performance vary with the machine's load; they are
// printed, not judged.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { servePage } from '../serve.mjs';
import { engines } from './browser.mjs';
import { engineMissing, findEngine } from './engines.mjs';
import { testPackage } from './packages.mjs';
import { kPageFolder } from './page_fixture.mjs';

const { launch } = await testPackage('chrome-launcher');
const { default: lighthouse } = await testPackage('lighthouse');
const { default: desktopConfig } = await testPackage('lighthouse/core/config/desktop-config.js');

const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
const kTimings = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
  'speed-index'];

// The audits of the categories that do not pass, as "category: audit (score)".
function failures(report, categories) {
  const failed = [];
  for (const id of categories) {
    for (const { id: audit } of report.categories[id].auditRefs) {
      const { score, scoreDisplayMode } = report.audits[audit];
      if (['notApplicable', 'manual', 'informative'].includes(scoreDisplayMode)) continue;
      if (score !== null && score < 1) failed.push(`${id}: ${audit} (${score})`);
    }
  }
  return failed;
}

const skip = !engines().includes('chromium') ? 'Chromium is not among the engines chosen' :
  engineMissing('chromium');
describe('the page under Lighthouse in chromium', { timeout: 300_000, skip: skip ?? false },
  () => {
    let page;
    let chrome;
    before(async () => {
      page = await servePage(kPageFolder);
      chrome = await launch({ chromePath: findEngine('chromium').browser,
        chromeFlags: ['--headless=new', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])] });
    });
    after(async () => {
      chrome?.kill();
      page?.server.close();
    });

    for (const [form, config] of [['a phone', undefined], ['a desktop', desktopConfig]]) {
      test(`on ${form}: every audit but the timings passes`, async () => {
        const { lhr: report } = await lighthouse(page.address, { port: chrome.port,
          output: 'json', logLevel: 'error', onlyCategories: kCategories }, config);
        assert.equal(report.runtimeError, undefined, report.runtimeError?.message);
        assert.deepEqual(failures(report, ['accessibility', 'best-practices', 'seo']), []);
        assert.equal(report.audits['cumulative-layout-shift'].numericValue, 0, 'the shift');
        console.log(`# Lighthouse on ${form}: performance ${report.categories.performance.score
        }; ${kTimings.map((id) => `${id} ${report.audits[id].displayValue}`).join(', ')}`);
      });
    }
  });
