// A puzzle in the page's address, and what a user takes away from a run: the items of an
// address ending in #3,7,2,9,1,4,347 are typed as a paste would type them, each followed by
// Enter; the report is copied as text; the puzzle is shared as an address.

// The program's rows of a run: the entries, and the line of the search time.
const kEntryRow = /^ *(?:[1-6]\. BROJ|REZULTAT) *= *([0-9]+) *$/;
const kTimeLine = /^T = +[0-9]+\.[0-9]{2} s$/;

function decodedItem(item) {
  try {
    return decodeURIComponent(item);
  } catch {
    return item;
  }
}

// The keys that an address's fragment types: every item, whatever it holds, and an Enter after
// each (a line end inside an item is an Enter too, as in a paste); '' for no fragment.
export function typedFromFragment(fragment) {
  const items = fragment.replace(/^#/, '');
  if (items === '') return '';
  return items.split(',').map((item) => `${decodedItem(item)}\r`).join('')
    .replace(/\r\n?|\n/g, '\r');
}

// The report of a run that ended with one, as text: the rows between the target's and the
// title panel, without their margins and the blank ones; null for a run without a report.
export function reportText(rows) {
  const target = rows.findIndex((row) => /^ *REZULTAT *=/.test(row));
  const panel = rows.findIndex((row) => row.includes('╔'));
  if (target < 0 || panel < target) return null;
  const lines = rows.slice(target + 1, panel).map((row) => row.trim()).filter(Boolean);
  return lines.some((line) => kTimeLine.test(line)) ? lines.join('\n') : null;
}

// The address of the run's puzzle, the six numbers and the target as the program took them,
// on the page at `address`; null before all seven are in.
export function puzzleAddress(rows, address) {
  const entries = rows.map((row) => row.match(kEntryRow)?.[1]).filter(Boolean);
  if (entries.length !== 7) return null;
  const url = new URL(address);
  url.hash = entries.join(',');
  return url.href;
}

// The keys of the page's address, once: the history entry remembers that they were typed, so
// that a reload, or coming back to the entry, starts no second run by itself.
export function takeAddressPuzzle() {
  const state = history.state;
  if (state?.puzzleTyped) return '';
  const typed = typedFromFragment(location.hash);
  if (typed) {
    history.replaceState({ ...(typeof state === 'object' ? state : {}), puzzleTyped: true }, '');
  }
  return typed;
}

// Through a selection, where the Clipboard API is missing or refused: resolves whether the
// browser copied.
function copyThroughSelection(text) {
  const focused = document.activeElement;
  const field = document.createElement('textarea');
  field.value = text;
  field.readOnly = true;
  field.style.cssText = 'position: fixed; top: 0; left: 0; opacity: 0; pointer-events: none';
  document.body.append(field);
  field.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch {
    copied = false;
  }
  field.remove();
  focused?.focus?.({ preventScroll: true });
  return copied;
}

// Resolves whether the text is on the clipboard.
export async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return copyThroughSelection(text);
  }
}

// Shares the address where the browser can, else copies it. Resolves with 'shared',
// 'cancelled', 'copied' or 'failed'.
export async function shareAddress(address) {
  if (typeof navigator.share === 'function') {
    try {
      await navigator.share({ title: document.title, url: address });
      return 'shared';
    } catch (error) {
      if (error?.name === 'AbortError') return 'cancelled';
    }
  }
  return (await copyText(address)) ? 'copied' : 'failed';
}
