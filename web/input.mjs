// The keys of the page: a focused text field of its own (so that a phone opens its keyboard),
// read through its keydowns and its input events, and a row of keys on the screen for the
// editing keys a touch keyboard lacks. Everything typed goes into the program's key queue,
// once per change.

// What the field holds between changes: one character, so that a phone's Backspace has
// something to delete.
const kSentinel = ' ';

// Keys the browser keeps for itself as well: reload, full screen, developer tools.
const kBrowserKeys = new Set([116, 122, 123]);
const kModifierKeys = ['Shift', 'Control', 'Alt'];
// KeyboardEvent.DOM_KEY_LOCATION_NUMPAD
const kNumericKeypad = 3;

// The character of a key whose name is one character (or one beyond the first plane), else 0.
function keyCharacter(key) {
  return [...key].length === 1 ? key.charCodeAt(0) : 0;
}

// Shift, Ctrl, Alt, and whether the key is on the numeric keypad.
export function modifiersOf(event) {
  return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
    (event.location === kNumericKeypad ? 8 : 0);
}

// Keydowns whose text comes as input events: a phone's keyboard (229), composed characters,
// dead keys; and those with the system's own modifier.
function comesAsInput(event) {
  if (event.isComposing || event.keyCode === 229) return true;
  return ['Dead', 'Process', 'Unidentified'].includes(event.key) || event.metaKey;
}

// Paste, copy of a selection, Shift+Tab out of the field, the browser's zoom: the browser's.
// Ctrl with Alt is another key (and AltGr on Windows), never the browser's.
function browserKeeps(event, hasSelection) {
  const ctrl = event.ctrlKey && !event.altKey;
  if (ctrl && ['v', 'V'].includes(event.key)) return true;
  if (event.shiftKey && event.key === 'Insert') return true;
  if (ctrl && ['c', 'C'].includes(event.key) && hasSelection()) return true;
  if (event.key === 'Tab' && event.shiftKey) return true;
  return ctrl && ['+', '=', '0'].includes(event.key);
}

// What a keydown gives the program while it takes keys: nothing (null) when the key is not its,
// else the key for the program's key table and whether the browser must not act on it as well.
// `hasSelection()`: whether the page has a selection, which Ctrl+C then copies; asked only for
// Ctrl+C, since the answer lays out the page when a key has just changed it.
export function programKey(event, hasSelection) {
  if (comesAsInput(event) || browserKeeps(event, hasSelection)) return null;
  return {
    key: { keyCode: event.keyCode, character: keyCharacter(event.key),
      modifiers: modifiersOf(event) },
    cancel: !kBrowserKeys.has(event.keyCode) && !kModifierKeys.includes(event.key),
  };
}

// Text as the program's keys: a line end is Enter.
export function typedText(text) {
  return text.replace(/\r\n?|\n/g, '\r');
}

// The field's change since it held the sentinel alone: text added after it ({ text }), the
// sentinel deleted ({ backspace }), or nothing (null).
export function fieldChange(value) {
  if (value === kSentinel) return null;
  if (value.startsWith(kSentinel)) return { text: value.slice(kSentinel.length) };
  if (value === '') return { backspace: true };
  return { text: value };
}

export class PageInput {
  #field;
  #keys;
  #accepting = false;
  #composing = false;
  #typed = false;
  #touchKeys = [];

  constructor(field, keys) {
    this.#field = field;
    this.#keys = keys;
    field.addEventListener('keydown', (event) => this.#keyDown(event));
    field.addEventListener('beforeinput', (event) => this.#beforeInput(event));
    field.addEventListener('input', (event) => this.#takeFieldText(event.timeStamp));
    field.addEventListener('compositionstart', () => { this.#composing = true; });
    field.addEventListener('compositionend', (event) => {
      this.#composing = false;
      this.#takeFieldText(event.timeStamp);
    });
    this.#resetField();
  }

  // Whether keys go to a program; after its end they go nowhere.
  set accepting(accepting) {
    this.#accepting = accepting;
    this.#typed = false;
    this.#resetField();
    this.#showAccepting();
  }

  // Whether anything was typed into this run: leaving the page then asks first.
  get typed() { return this.#typed; }

  focus() { this.#field.focus({ preventScroll: true }); }

  // A key pressed while nothing has the focus (after a click beside the screen) is the program's
  // too, and gives the field the focus back.
  keyDownOnThePage(event) {
    if (!this.#accepting || event.target !== document.body) return;
    this.focus();
    this.#keyDown(event);
  }

  // The keys on the screen, the buttons in `holder`: each the keydown of its data-key-code and
  // data-modifiers. They act while keys go to a program, and look it.
  addTouchKeys(holder) {
    for (const button of holder.querySelectorAll('button[data-key-code]')) {
      const key = { keyCode: Number(button.dataset.keyCode), character: 0,
        modifiers: Number(button.dataset.modifiers ?? 0) };
      // The field keeps the focus, and with it the phone's keyboard.
      button.addEventListener('pointerdown', (event) => event.preventDefault());
      button.addEventListener('click', (event) => this.#push(key, event.timeStamp));
      this.#touchKeys.push(button);
    }
    this.#showAccepting();
  }

  #showAccepting() {
    for (const button of this.#touchKeys) button.disabled = !this.#accepting;
  }

  #push(key, time) {
    if (!this.#accepting) return;
    this.#typed = true;
    this.#keys.pushKey(key, time);
  }

  #pushText(text, time) {
    if (!this.#accepting || text.length === 0) return;
    this.#typed = true;
    this.#keys.pushText(typedText(text), time);
  }

  #keyDown(event) {
    if (!this.#accepting) {
      // After the end only Tab does anything: it moves on to the button.
      if (event.key !== 'Tab') event.preventDefault();
      return;
    }
    const taken = programKey(event, () => !document.getSelection()?.isCollapsed);
    if (taken === null) return;
    this.#push(taken.key, event.timeStamp);
    if (taken.cancel) event.preventDefault();
  }

  // What can be taken before the field changes is taken here and the change is cancelled; what
  // cannot (a composition, a keyboard that does not let it be cancelled) is read from the field
  // afterwards.
  #beforeInput(event) {
    if (!this.#accepting) {
      event.preventDefault();
      return;
    }
    if (!event.cancelable || event.isComposing || this.#composing) return;
    const key = (keyCode) => ({ keyCode, character: 0, modifiers: 0 });
    switch (event.inputType) {
      case 'insertText':
        this.#pushText(event.data ?? '', event.timeStamp);
        break;
      case 'insertLineBreak':
      case 'insertParagraph':
        this.#push(key(13), event.timeStamp);
        break;
      case 'deleteContentBackward':
        this.#push(key(8), event.timeStamp);
        break;
      case 'deleteContentForward':
        this.#push(key(46), event.timeStamp);
        break;
      // A paste or a drop lands in the field, which the browser's paste must be let do, and is
      // read from it as typed text is.
      case 'insertFromPaste':
      case 'insertFromDrop':
      case 'insertCompositionText':
        return;
      default:
        break;
    }
    event.preventDefault();
  }

  // The field's change since it held the sentinel alone: text added after it, or the sentinel
  // deleted (Backspace).
  #takeFieldText(time) {
    if (this.#composing) return;
    const change = fieldChange(this.#field.value);
    if (change === null) return;
    if (change.backspace) this.#push({ keyCode: 8, character: 0, modifiers: 0 }, time);
    else this.#pushText(change.text, time);
    this.#resetField();
  }

  #resetField() {
    this.#field.value = kSentinel;
    this.#field.setSelectionRange(kSentinel.length, kSentinel.length);
  }
}
