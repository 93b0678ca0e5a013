/*
 * Builds key events by hand from virtual-key codes, characters and modifier flags, gives them to
 * KeyEventTranslator, and compares the outcome with the keys a user would expect. The bytes that
 * come back are not compared themselves: they are repeated as often as the translator says and
 * read by a KeyDecoder, so the two are checked as a pair. Single events get a new translator each,
 * while Alt sequences and the break key run through one, because their result depends on the
 * events before. The last tests push key bytes into a KeyBytesQueue and pass what it lets go to a
 * decoder. Time is always a value handed in by the test, so nothing here waits.
 */
#include "terminal/key_events.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/key_decoder.hpp"
#include "console/keys.hpp"

namespace zemparoline::terminal {
namespace {

using console::Key;
using console::KeyDecoder;
using console::MonotonicTime;
using console::ScanCode;
using std::chrono::milliseconds;
namespace vk = virtual_key;

// The left-hand flags serve as plain Ctrl and Alt. The right Ctrl has its own case, Ctrl+F11, and
// the right Alt occurs in kAltGr.
constexpr std::uint32_t kCtrl = control_key::kLeftCtrl;
constexpr std::uint32_t kAlt = control_key::kLeftAlt;
constexpr std::uint32_t kShift = control_key::kShift;
// AltGr, as the console reports it.
constexpr std::uint32_t kAltGr = control_key::kRightAlt | control_key::kLeftCtrl;

// One press with a repeat count of 1. A character of 0 means that the event carries none, as with
// an arrow, a modifier or a dead key.
KeyEvent down(std::uint16_t virtualKey, char16_t character = 0, std::uint32_t controlKeys = 0) {
  return KeyEvent{true, 1, virtualKey, character, controlKeys};
}

// Differs from down() only in the first field. The modifier flags default to none, which suits the
// release of Alt: by then it is no longer held.
KeyEvent up(std::uint16_t virtualKey, char16_t character = 0, std::uint32_t controlKeys = 0) {
  return KeyEvent{false, 1, virtualKey, character, controlKeys};
}

Key character(std::uint8_t code) {
  return Key::character(code);
}

Key extended(ScanCode scanCode) {
  return Key::extended(scanCode);
}

// The scan codes that ScanCode has no name for.
Key scanCode(std::uint8_t code) {
  // The cast makes a ScanCode value without an enumerator, so that a code such as 147 for Ctrl+Del
  // can be expected by its number.
  return Key::extended(static_cast<ScanCode>(code));
}

// The keys that the key decoder reads from what the mapping gives, all of it at once.
std::vector<Key> decodedKeys(const KeyInput& input) {
  std::string bytes;
  // The bytes are appended whole for each press, so a key held for three presses gives its
  // sequence three times. With 0 repeats the string stays empty and no key comes out, which a
  // comparison with the expected keys then shows.
  for (int press = 0; press < input.repeats; ++press) bytes += input.bytes;
  KeyDecoder decoder;
  std::deque<Key> keys;
  decoder.feed(bytes, MonotonicTime::zero(), keys);
  // Ends the input. Without this a lone Esc, which also begins longer sequences, could still be
  // waiting for the bytes after it and be absent from the result.
  decoder.finish(keys);
  return {keys.begin(), keys.end()};
}

// One event and what it must give. The keys are compared only when the kind is Bytes, so the
// builders for the two other kinds leave them empty.
struct KeyCase {
  const char* name;
  KeyEvent event;
  KeyInputKind kind;
  std::vector<Key> keys;
};

KeyCase pressOf(const char* name, KeyEvent event, std::vector<Key> keys) {
  return KeyCase{name, event, KeyInputKind::Bytes, std::move(keys)};
}

// For events that must leave no trace at all, such as a release or the second half of a surrogate
// pair.
KeyCase nothingOf(const char* name, KeyEvent event) {
  return KeyCase{name, event, KeyInputKind::Nothing, {}};
}

// For a key that did go down but brings nothing to read, such as Shift. It is kept apart from
// Nothing because a press without a key can still matter to whoever waits for one.
KeyCase pressOnlyOf(const char* name, KeyEvent event) {
  return KeyCase{name, event, KeyInputKind::PressOnly, {}};
}

// Each event as the first of a run.
void expectKeys(const std::vector<KeyCase>& cases) {
  for (const KeyCase& test : cases) {
    SCOPED_TRACE(test.name);
    // A new translator for each case keeps an Alt code or a break key of one case from changing
    // the next.
    const KeyInput input = KeyEventTranslator{}.keyEvent(test.event, MonotonicTime::zero());
    // EXPECT rather than ASSERT, so that a wrong kind is reported and the remaining cases still
    // run. A kind other than Bytes has no keys to decode.
    EXPECT_EQ(input.kind, test.kind);
    if (input.kind == KeyInputKind::Bytes) {
      EXPECT_EQ(decodedKeys(input), test.keys);
    }
  }
}

// The back ends pass the system's numbers on as they are; the Windows build checks them against
// its headers, these on every machine against the documented values.
TEST(KeyInput, TheCodesAreThoseOfWindows) {
  // The constant under test stands beside a literal number, so a change to the constant cannot
  // change the expected value with it.
  const struct {
    const char* name;
    std::uint32_t code;
    std::uint32_t windows;
  } codes[] = {
      {"VK_CANCEL", vk::kCancel, 0x03},
      {"VK_BACK", vk::kBack, 0x08},
      {"VK_TAB", vk::kTab, 0x09},
      {"VK_CLEAR", vk::kClear, 0x0C},
      {"VK_RETURN", vk::kReturn, 0x0D},
      {"VK_SHIFT", vk::kShift, 0x10},
      {"VK_CONTROL", vk::kControl, 0x11},
      {"VK_MENU", vk::kMenu, 0x12},
      {"VK_PAUSE", vk::kPause, 0x13},
      {"VK_CAPITAL", vk::kCapital, 0x14},
      {"VK_ESCAPE", vk::kEscape, 0x1B},
      {"VK_SPACE", vk::kSpace, 0x20},
      {"VK_PRIOR", vk::kPrior, 0x21},
      {"VK_NEXT", vk::kNext, 0x22},
      {"VK_END", vk::kEnd, 0x23},
      {"VK_HOME", vk::kHome, 0x24},
      {"VK_LEFT", vk::kLeft, 0x25},
      {"VK_UP", vk::kUp, 0x26},
      {"VK_RIGHT", vk::kRight, 0x27},
      {"VK_DOWN", vk::kDown, 0x28},
      {"VK_INSERT", vk::kInsert, 0x2D},
      {"VK_DELETE", vk::kDelete, 0x2E},
      {"the key 2", vk::kDigitTwo, 0x32},
      {"VK_LWIN", vk::kLeftWindows, 0x5B},
      {"VK_RWIN", vk::kRightWindows, 0x5C},
      {"VK_APPS", vk::kApps, 0x5D},
      {"VK_NUMPAD0", vk::kNumpadZero, 0x60},
      {"VK_NUMPAD9", vk::kNumpadNine, 0x69},
      {"VK_F1", vk::kF1, 0x70},
      {"VK_F12", vk::kF12, 0x7B},
      {"VK_NUMLOCK", vk::kNumLock, 0x90},
      {"VK_SCROLL", vk::kScrollLock, 0x91},
      {"VK_LSHIFT", vk::kLeftShift, 0xA0},
      {"VK_RMENU", vk::kRightMenu, 0xA5},
      {"RIGHT_ALT_PRESSED", control_key::kRightAlt, 0x0001},
      {"LEFT_ALT_PRESSED", control_key::kLeftAlt, 0x0002},
      {"RIGHT_CTRL_PRESSED", control_key::kRightCtrl, 0x0004},
      {"LEFT_CTRL_PRESSED", control_key::kLeftCtrl, 0x0008},
      {"SHIFT_PRESSED", control_key::kShift, 0x0010},
      {"ENHANCED_KEY", control_key::kEnhancedKey, 0x0100},
  };
  for (const auto& code : codes) EXPECT_EQ(code.code, code.windows) << code.name;
}

// The character decides here, not the virtual key: the keys 0xBA and 0xDB give 126 and 123 because
// they carry č and š. A character that the set lacks still counts as a key, with the scan code
// None, so the press is not lost.
TEST(KeyInput, CharactersThroughTheCharacterSet) {
  // A character past the first plane arrives as two events, one for each surrogate. The first half
  // gives the one key None and the second gives nothing, so the pair is one key and not two.
  // 0xDC00 and 0xDFFF are both ends of the range of second halves.
  expectKeys({
      pressOf("a", down('A', u'a'), {character('a')}),
      pressOf("Shift+A", down('A', u'A', kShift), {character('A')}),
      pressOf("keypad 5 with Num Lock", down(vk::kNumpadZero + 5, u'5'), {character('5')}),
      pressOf("č", down(0xBA, u'č'), {character(126)}),
      pressOf("š", down(0xDB, u'š'), {character(123)}),
      pressOf("ž", down(0xDC, u'ž'), {character(96)}),
      pressOf("é", down(0, u'é'), {character(130)}),
      // The set shows ž, š and č where ASCII has these.
      pressOf("grave accent", down(0xC0, u'`'), {extended(ScanCode::None)}),
      pressOf("capital Č, not in the set", down(0xBA, u'Č', kShift), {extended(ScanCode::None)}),
      pressOf("AltGr+Q on a Croatian keyboard", down('Q', u'\\', kAltGr), {character('\\')}),
      pressOf("AltGr+V on a Croatian keyboard", down('V', u'@', kAltGr), {character('@')}),
      pressOnlyOf("a dead key", down(0xBA)),
      pressOf("the character it composes", down('A', u'â'), {character(131)}),
      pressOf("a character from past the first plane", down(0, u'\xD83D'),
              {extended(ScanCode::None)}),
      nothingOf("the second half of its pair", down(0, u'\xDE00')),
      nothingOf("the first of the second halves", down(0, u'\xDC00')),
      nothingOf("the last of the second halves", down(0, u'\xDFFF')),
      pressOf("a held key", KeyEvent{true, 3, 'X', u'x', 0},
              {character('x'), character('x'), character('x')}),
  });
}

// With Alt the character is dropped in favour of the key's scan code: Alt+A carries 'a' but gives
// 30. Alt+č has no such code and gives None. Esc must come out as 27 even when its event has no
// character, so there the virtual key is enough.
TEST(KeyInput, ControlCharactersAndTheirKeys) {
  expectKeys({
      pressOf("Ctrl+A", down('A', u'\x01', kCtrl), {character(1)}),
      pressOf("Ctrl+C, the break key", down('C', u'\x03', kCtrl), {character(3)}),
      pressOf("Ctrl+2", down(vk::kDigitTwo, 0, kCtrl), {extended(ScanCode::CtrlTwo)}),
      pressOf("Enter", down(vk::kReturn, u'\r'), {character(13)}),
      pressOf("Ctrl+Enter", down(vk::kReturn, u'\n', kCtrl), {character(10)}),
      pressOf("Alt+Enter", down(vk::kReturn, u'\r', kAlt), {scanCode(28)}),
      pressOf("Backspace", down(vk::kBack, u'\b'), {character(8)}),
      pressOf("Ctrl+Backspace", down(vk::kBack, u'\x7f', kCtrl), {character(127)}),
      pressOf("Alt+Backspace", down(vk::kBack, u'\b', kAlt), {scanCode(14)}),
      pressOf("Tab", down(vk::kTab, u'\t'), {character(9)}),
      pressOf("Shift+Tab", down(vk::kTab, u'\t', kShift), {extended(ScanCode::ShiftTab)}),
      pressOf("Ctrl+Tab", down(vk::kTab, u'\t', kCtrl), {scanCode(148)}),
      pressOf("Esc", down(vk::kEscape, u'\x1b'), {character(27)}),
      pressOf("Esc without its character", down(vk::kEscape), {character(27)}),
      pressOf("Alt+A", down('A', u'a', kAlt), {scanCode(30)}),
      pressOf("Alt+1", down('1', u'1', kAlt), {scanCode(120)}),
      pressOf("Alt+č", down(0xBA, u'č', kAlt), {extended(ScanCode::None)}),
  });
}

// Function keys are written as offsets from kF1, since their virtual keys are consecutive. Their
// scan codes are not: Ctrl+F5 is 98, four above the 94 of Ctrl+F1, but counting on to Ctrl+F11
// would give 104, which is Alt+F1, so 137 is expected instead. Shift leaves Left as it is but
// gives F1 another code.
TEST(KeyInput, ExtendedKeysKeepTheirScanCodes) {
  expectKeys({
      pressOf("Up", down(vk::kUp), {extended(ScanCode::Up)}),
      pressOf("Down", down(vk::kDown), {extended(ScanCode::Down)}),
      pressOf("Left", down(vk::kLeft), {extended(ScanCode::Left)}),
      pressOf("Right", down(vk::kRight), {extended(ScanCode::Right)}),
      pressOf("Home", down(vk::kHome), {extended(ScanCode::Home)}),
      pressOf("End", down(vk::kEnd), {extended(ScanCode::End)}),
      pressOf("Ins", down(vk::kInsert), {extended(ScanCode::Insert)}),
      pressOf("Del", down(vk::kDelete), {extended(ScanCode::Delete)}),
      pressOf("PgUp", down(vk::kPrior), {extended(ScanCode::PageUp)}),
      pressOf("PgDn", down(vk::kNext), {extended(ScanCode::PageDown)}),
      pressOf("keypad 5 without Num Lock", down(vk::kClear), {extended(ScanCode::Centre)}),
      pressOf("Ctrl+Left", down(vk::kLeft, 0, kCtrl), {extended(ScanCode::CtrlLeft)}),
      pressOf("Ctrl+Right", down(vk::kRight, 0, kCtrl), {extended(ScanCode::CtrlRight)}),
      pressOf("Ctrl+Up", down(vk::kUp, 0, kCtrl), {extended(ScanCode::CtrlUp)}),
      pressOf("Ctrl+Down", down(vk::kDown, 0, kCtrl), {extended(ScanCode::CtrlDown)}),
      pressOf("Ctrl+Home", down(vk::kHome, 0, kCtrl), {extended(ScanCode::CtrlHome)}),
      pressOf("Ctrl+End", down(vk::kEnd, 0, kCtrl), {extended(ScanCode::CtrlEnd)}),
      pressOf("Ctrl+PgUp", down(vk::kPrior, 0, kCtrl), {extended(ScanCode::CtrlPageUp)}),
      pressOf("Ctrl+PgDn", down(vk::kNext, 0, kCtrl), {extended(ScanCode::CtrlPageDown)}),
      pressOf("Ctrl+Del", down(vk::kDelete, 0, kCtrl), {scanCode(147)}),
      pressOf("Shift+Left", down(vk::kLeft, 0, kShift), {extended(ScanCode::Left)}),
      // The arrow of the separate block: without Num Lock, Alt and the keypad's own Left is a
      // digit of an Alt+keypad code.
      pressOf("Alt+Left", down(vk::kLeft, 0, kAlt | control_key::kEnhancedKey), {scanCode(155)}),
      pressOf("F1", down(vk::kF1), {extended(ScanCode::F1)}),
      pressOf("F4", down(vk::kF1 + 3), {extended(ScanCode::F4)}),
      pressOf("F5", down(vk::kF1 + 4), {extended(ScanCode::F5)}),
      pressOf("F6", down(vk::kF1 + 5), {scanCode(64)}),
      pressOf("F7", down(vk::kF1 + 6), {scanCode(65)}),
      pressOf("F8", down(vk::kF1 + 7), {scanCode(66)}),
      pressOf("F9", down(vk::kF1 + 8), {scanCode(67)}),
      pressOf("F10", down(vk::kF1 + 9), {extended(ScanCode::F10)}),
      pressOf("F11", down(vk::kF1 + 10), {extended(ScanCode::F11)}),
      pressOf("F12", down(vk::kF12), {extended(ScanCode::F12)}),
      pressOf("Shift+F1", down(vk::kF1, 0, kShift), {scanCode(84)}),
      pressOf("Ctrl+F5", down(vk::kF1 + 4, 0, kCtrl), {scanCode(98)}),
      pressOf("Alt+F12", down(vk::kF12, 0, kAlt), {scanCode(140)}),
      pressOf("Ctrl+F11 from the right Ctrl", down(vk::kF1 + 10, 0, control_key::kRightCtrl),
              {scanCode(137)}),
  });
}

// Going down and coming up are told apart for the same key: Pause pressed is PressOnly, Pause
// released is Nothing. The release of Alt carries a character here, but no keypad digit came
// before it, so that character must be ignored.
TEST(KeyInput, KeysThatOnlyGoDownAndReleases) {
  expectKeys({
      pressOnlyOf("Shift", down(vk::kShift, 0, kShift)),
      pressOnlyOf("Ctrl", down(vk::kControl, 0, kCtrl)),
      pressOnlyOf("Alt", down(vk::kMenu, 0, kAlt)),
      pressOnlyOf("right Alt as its own key", down(vk::kRightMenu)),
      pressOnlyOf("Caps Lock", down(vk::kCapital)),
      pressOnlyOf("Num Lock", down(vk::kNumLock, 0, control_key::kEnhancedKey)),
      pressOnlyOf("Scroll Lock", down(vk::kScrollLock)),
      pressOnlyOf("Pause", down(vk::kPause)),
      pressOnlyOf("the menu key", down(vk::kApps, 0, control_key::kEnhancedKey)),
      pressOnlyOf("the left Windows key", down(vk::kLeftWindows, 0, control_key::kEnhancedKey)),
      pressOnlyOf("the right Windows key", down(vk::kRightWindows, 0, control_key::kEnhancedKey)),
      pressOnlyOf("a key the console knows nothing of", down(0)),
      nothingOf("a release", up('A', u'a')),
      nothingOf("the release of a modifier", up(vk::kShift)),
      nothingOf("the release of Caps Lock", up(vk::kCapital)),
      // Wine attaches the character of a key pressed with Alt to the release of Alt.
      nothingOf("the release of Alt with a character", up(vk::kMenu, u'a')),
      pressOf("Ctrl+Break as a key record", down(vk::kCancel, 0, kCtrl), {character(3)}),
      nothingOf("its release, which wine gives as Pause", up(vk::kPause)),
  });
}

// A held key comes as one record with its count of presses; a key pressed once has a count of 1,
// or 0 from consoles that leave it unset (the key went down all the same). Every kind of key that
// a record carries comes that many times, and at least once.
TEST(KeyInput, ARecordIsItsRepeatCountOfPressesAndAtLeastOne) {
  const struct {
    const char* name;
    KeyEvent event;
    Key key;
  } keys[] = {
      {"a character", down('X', u'x'), character('x')},
      {"an extended key", down(vk::kLeft), extended(ScanCode::Left)},
      {"Ctrl+2", down(vk::kDigitTwo, 0, kCtrl), extended(ScanCode::CtrlTwo)},
      {"Alt with a key", down('A', u'a', kAlt), scanCode(30)},
  };
  // The count in the record and the presses it must become. They differ only for 0, which still
  // means one press. 65535 is the largest value of the field; kept in a signed 16-bit number it
  // would turn into -1, and decodedKeys would then loop zero times.
  const struct {
    std::uint16_t repeatCount;
    std::size_t presses;
  } counts[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {65535, 65535}};
  for (const auto& key : keys) {
    for (const auto& count : counts) {
      SCOPED_TRACE(std::string(key.name) + " with the repeat count " +
                   std::to_string(count.repeatCount));
      KeyEvent event = key.event;
      event.repeatCount = count.repeatCount;
      // A new translator for each count, so that no press of the round before has a part in the
      // result.
      const KeyInput input = KeyEventTranslator{}.keyEvent(event, MonotonicTime::zero());
      // Stops the test here, because without bytes there is nothing to decode and repeat.
      ASSERT_EQ(input.kind, KeyInputKind::Bytes);
      EXPECT_EQ(decodedKeys(input), std::vector<Key>(count.presses, key.key));
    }
  }
}

// The keys that the key decoder reads from a run of key events, and whether any went down
// without bringing a key.
struct RunOfKeys {
  std::vector<Key> keys;
  // Set once any event of the run was PressOnly and not cleared by later ones. It does not tell
  // which event it was.
  bool pressOnly = false;
};

// One translator takes the whole run, since an Alt+keypad code is built up over several events and
// only the release of Alt completes it.
RunOfKeys runOf(const std::vector<KeyEvent>& events) {
  KeyEventTranslator keyEventTranslator;
  std::string bytes;
  RunOfKeys run;
  for (const KeyEvent& event : events) {
    const KeyInput input = keyEventTranslator.keyEvent(event, MonotonicTime::zero());
    // The kind is part of the loop's condition, so events without bytes add nothing whatever their
    // repeat count says.
    for (int press = 0; input.kind == KeyInputKind::Bytes && press < input.repeats; ++press) {
      bytes += input.bytes;
    }
    if (input.kind == KeyInputKind::PressOnly) run.pressOnly = true;
  }
  KeyDecoder decoder;
  std::deque<Key> keys;
  // The bytes of the whole run are decoded together at one moment. That suits the runs used here,
  // but an Esc followed by another key would be read as one Alt key; keeping those apart is what
  // KeyBytesQueue is tested for below.
  decoder.feed(bytes, MonotonicTime::zero(), keys);
  decoder.finish(keys);
  run.keys.assign(keys.begin(), keys.end());
  return run;
}

// The order in which a console may report a key pressed with Alt: the key goes down, Alt goes
// up (carrying the key's character), the key goes up.
std::vector<KeyEvent> withAlt(std::uint16_t virtualKey, char16_t character) {
  return {down(vk::kMenu, 0, kAlt), down(virtualKey, character, kAlt), up(vk::kMenu, character),
          up(virtualKey)};
}

// The trap is the release of Alt, which repeats the key's character. For Alt+A the run must give
// scan code 30 alone, not 30 followed by 'a'.
TEST(KeyInput, AltWithAKeyIsTheAltKeyAndNothingOnItsRelease) {
  const struct {
    const char* name;
    std::vector<KeyEvent> events;
    std::vector<Key> keys;
  } cases[] = {
      {"Alt+A", withAlt('A', u'a'), {scanCode(30)}},
      {"Alt+Enter", withAlt(vk::kReturn, u'\r'), {scanCode(28)}},
      {"Alt+Backspace", withAlt(vk::kBack, u'\b'), {scanCode(14)}},
      {"Alt+Tab", withAlt(vk::kTab, u'\t'), {scanCode(165)}},
      {"Alt+1", withAlt('1', u'1'), {scanCode(120)}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(runOf(test.events).keys, test.keys);
  }
}

// The opposite of the test above: after keypad digits the character on the release of Alt is the
// key, and the digits themselves bring none.
TEST(KeyInput, AltWithKeypadDigitsIsTheCharacterOnTheReleaseOfAlt) {
  constexpr std::uint16_t kPad1 = vk::kNumpadZero + 1;
  constexpr std::uint16_t kPad3 = vk::kNumpadZero + 3;
  // 130: é, through the screen's character set.
  const std::vector<KeyEvent> code130 = {down(vk::kMenu, 0, kAlt),
                                         down(kPad1, 0, kAlt),
                                         up(kPad1),
                                         down(kPad3, 0, kAlt),
                                         up(kPad3),
                                         down(vk::kNumpadZero, 0, kAlt),
                                         up(vk::kNumpadZero),
                                         up(vk::kMenu, u'é')};
  const RunOfKeys composed = runOf(code130);
  EXPECT_EQ(composed.keys, std::vector<Key>{character(130)});
  // Alt's own press is enough to set this; it shows that a composed code still reports keys going
  // down before its character arrives.
  EXPECT_TRUE(composed.pressOnly);

  // Without Num Lock the keypad's digits come as its navigation keys, without the flag of the
  // separate block's keys.
  const RunOfKeys withoutNumLock =
      runOf({down(vk::kMenu, 0, kAlt), down(vk::kEnd, 0, kAlt), down(vk::kDown, 0, kAlt),
             down(vk::kInsert, 0, kAlt), up(vk::kMenu, u'é')});
  // End, Down and Ins are the keypad's 1, 2 and 0, yet the expected key is 130, for the é that the
  // release carries. The character on the release decides, not the number typed.
  EXPECT_EQ(withoutNumLock.keys, std::vector<Key>{character(130)});
  // The enhanced flag marks the arrow of the separate block, so this Left is Alt+Left with scan
  // code 155. No code has begun, and the x on the release of Alt is dropped.
  const RunOfKeys separateBlock =
      runOf({down(vk::kMenu, 0, kAlt), down(vk::kLeft, 0, kAlt | control_key::kEnhancedKey),
             up(vk::kMenu, u'x')});
  EXPECT_EQ(separateBlock.keys, std::vector<Key>{scanCode(155)});

  // The code ends with the release of Alt, or with another key; AltGr makes none.
  std::vector<KeyEvent> codeThenAltA = code130;
  // Goes on in the same translator after a finished code. The first release must have cleared the
  // digits, or the 'a' on the second release of Alt would come out as a third key.
  for (const KeyEvent& event : withAlt('A', u'a')) codeThenAltA.push_back(event);
  EXPECT_EQ(runOf(codeThenAltA).keys, (std::vector<Key>{character(130), scanCode(30)}));
  // A digit and then a letter: the letter ends the code, so only Alt+A comes out and the 'a' on
  // the release is ignored.
  EXPECT_EQ(runOf({down(vk::kMenu, 0, kAlt), down(kPad1, 0, kAlt), down('A', u'a', kAlt),
                   up(vk::kMenu, u'a')})
                .keys,
            std::vector<Key>{scanCode(30)});
  // The digit comes with AltGr, that is with the left Ctrl flag as well, so it begins no code and
  // the release brings nothing.
  EXPECT_EQ(runOf({down(kPad1, 0, kAltGr), up(vk::kMenu, u'x')}).keys, std::vector<Key>{});
}

// Ctrl+Break as control events and key records taken at the given times: the break keys that go
// to the keys.
enum class BreakFrom : std::uint8_t { ControlEvent, KeyRecord };
// Where the break came from and when it was taken. The order in the list is the order of the
// calls, and the times rise with it.
struct BreakTaken {
  BreakFrom from;
  int millisecond;
};

// Counts the breaks that get through when both sources share one translator, which has to remember
// what it took from one to drop its twin from the other.
int breaksOf(const std::vector<BreakTaken>& taken) {
  KeyEventTranslator keyEventTranslator;
  int breaks = 0;
  for (const BreakTaken& each : taken) {
    const MonotonicTime now = milliseconds(each.millisecond);
    if (each.from == BreakFrom::ControlEvent) {
      // breakEvent() answers whether this event is a break of its own; false means that it belongs
      // to a key record already taken.
      breaks += keyEventTranslator.breakEvent(now) ? 1 : 0;
      continue;
    }
    const KeyInput input = keyEventTranslator.keyEvent(down(vk::kCancel, 0, kCtrl), now);
    if (input.kind == KeyInputKind::Bytes) {
      // A record that gets through must decode to exactly one break key, so adding 1 below counts
      // keys as well as records.
      EXPECT_EQ(decodedKeys(input), std::vector<Key>{character(console::key_code::kBreak)});
      ++breaks;
    }
  }
  return breaks;
}

// Only an event and a record can be one press; two of the same kind are two presses. With both
// events first, at 0 and 50, each counts, and the records at 60 and 70 are both dropped, so the
// translator must keep count of the events still without a record and not just remember the last.
TEST(BreakKey, OnePressIsOneBreakWhicheverWayTheConsoleGivesIt) {
  using enum BreakFrom;
  // The longest gap at which an event still belongs to the record before it. The limit is
  // inclusive: a gap of exactly this length gives one break, a millisecond more gives two.
  const int pairing = static_cast<int>(kBreakPairing.count());
  const struct {
    const char* name;
    std::vector<BreakTaken> taken;
    int breaks;
  } cases[] = {
      {"the control event alone", {{ControlEvent, 0}}, 1},
      {"the key record alone, as wine gives it", {{KeyRecord, 0}}, 1},
      {"the event, then the record", {{ControlEvent, 0}, {KeyRecord, 5}}, 1},
      {"the record, then the event", {{KeyRecord, 0}, {ControlEvent, 5}}, 1},
      {"the record, then the event as late as may be",
       {{KeyRecord, 0}, {ControlEvent, pairing}},
       1},
      {"two presses of records alone", {{KeyRecord, 0}, {KeyRecord, 100}}, 2},
      {"two presses of events alone", {{ControlEvent, 0}, {ControlEvent, 100}}, 2},
      {"two presses of both",
       {{ControlEvent, 0}, {KeyRecord, 1}, {KeyRecord, 100}, {ControlEvent, 101}},
       2},
      {"two presses' events before their records",
       {{ControlEvent, 0}, {ControlEvent, 50}, {KeyRecord, 60}, {KeyRecord, 70}},
       2},
      {"an event long after a record", {{KeyRecord, 0}, {ControlEvent, pairing + 1}}, 2},
      {"a record long after an event", {{ControlEvent, 0}, {KeyRecord, 5 * pairing}}, 2},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(breaksOf(test.taken), test.breaks);
  }
}

// The queue's bytes fed to the key decoder at the times they go.
class KeyBytesQueueTest : public ::testing::Test {
 protected:
  // Moves queue and decoder to the same moment and returns whether the queue let anything go. The
  // decoder is fed and settled even when nothing was taken, since the passing of time alone can
  // complete a key such as a lone Esc.
  bool takeAt(MonotonicTime now) {
    std::string bytes;
    const bool took = queue.take(now, bytes);
    decoder.feed(bytes, now, keys);
    decoder.settle(now, keys);
    return took;
  }

  KeyBytesQueue queue;
  KeyDecoder decoder;
  // Gathers the keys of all the calls of a test. GoogleTest makes a new fixture for each test, so
  // it starts empty.
  std::deque<Key> keys;
};

// None of these begins a longer key: Left is a finished sequence, and the two bytes 0xC5 0xA1 are
// the UTF-8 form of š, which the screen's set has at 123. One take must therefore empty the queue.
TEST_F(KeyBytesQueueTest, KeysThatStandAloneGoTogether) {
  for (const char* bytes : {"1", "\x1b[D", "\xc5\xa1", "\r"}) queue.push(bytes);
  EXPECT_TRUE(takeAt(MonotonicTime::zero()));
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(
      std::vector<Key>(keys.begin(), keys.end()),
      (std::vector<Key>{character('1'), extended(ScanCode::Left), character(123), character(13)}));
}

TEST_F(KeyBytesQueueTest, EscFollowedAtOnceStillStandsAlone) {
  // Together the decoder would read Alt+A and Up.
  for (const char* bytes : {"\x1b", "a", "\x1b[", "\x1b[A"}) queue.push(bytes);
  // The hold is four times the decoder's timeout of 25 ms.
  const milliseconds hold(100);
  // Starts away from zero, so that a hold counted from the clock's beginning rather than from the
  // take would fail.
  const MonotonicTime start = milliseconds(1000);
  EXPECT_TRUE(takeAt(start));
  EXPECT_EQ(queue.heldUntil(), start + hold);
  // A millisecond too early the queue gives nothing, but this call still lets the decoder settle
  // the Esc as a key of its own.
  EXPECT_FALSE(takeAt(start + hold - milliseconds(1)));
  // Lets go "a" and, with it, the two bytes of Alt+[. The latter begin a longer key too, so a
  // second hold starts here and Up stays behind.
  EXPECT_TRUE(takeAt(start + hold));
  const MonotonicTime second = start + hold;
  // Up goes once the second hold is over. No call came in between, so the decoder has only the
  // time passed to tell the pending Alt+[ from the start of Up.
  EXPECT_TRUE(takeAt(second + hold));
  EXPECT_TRUE(queue.empty());
  // A complete sequence was the last to go, so no hold remains.
  EXPECT_EQ(queue.heldUntil(), std::nullopt);
  (void)takeAt(second + 2 * hold);
  // Four pushes, four keys: Esc is 27 and Alt+[ is scan code 26. Had the bytes run together, Esc
  // and "a" would have become the single key Alt+A.
  EXPECT_EQ(
      std::vector<Key>(keys.begin(), keys.end()),
      (std::vector<Key>{character(27), character('a'), scanCode(26), extended(ScanCode::Up)}));
}

}  // namespace
}  // namespace zemparoline::terminal
