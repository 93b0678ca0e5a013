// Types a puzzle into the built page in headless Chromium and saves what a person sees once it
// is solved: a PNG of the page, and beside it the page's 25 rows as text, which the picture
// test compares with what the program prints today.
// Usage: node tools/page_picture.mjs PAGE_FOLDER KEYS_FILE OUTPUT.png OUTPUT.txt
import { readFile, writeFile } from 'node:fs/promises';

import { Browser } from '../web/tests/browser.mjs';

const [pageFolder, keysFile, pngFile, textFile] = process.argv.slice(2);
if (!textFile) {
  console.error('usage: node tools/page_picture.mjs PAGE_FOLDER KEYS_FILE OUTPUT.png OUTPUT.txt');
  process.exit(2);
}
const entries = (await readFile(keysFile, 'utf8')).split('\n').filter(Boolean);

const browser = await Browser.start(pageFolder, { engine: 'chromium' });
try {
  // The page's clock stands still: the wait after the report does not end the run, so the
  // picture shows the solved puzzle, not the offer of a new one.
  const screen = await browser.open({ clock: true, viewport: { width: 960, height: 540 } });
  await screen.waitForPanel();
  for (const entry of entries) {
    await screen.type(entry);
    await screen.press('Enter');
  }
  await screen.waitForRow(20, /T = .* s$/);
  const errors = await screen.errors();
  if (errors.length > 0) throw new Error(`errors on the page: ${errors.join('\n')}`);
  await writeFile(pngFile, await screen.screenshot());
  await writeFile(textFile, `${(await screen.rows()).join('\n')}\n`);
} finally {
  await browser.stop();
}
