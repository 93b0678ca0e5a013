#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/key_decoder.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "terminal/browser/browser_keys.hpp"
#include "terminal/browser/browser_rows.hpp"
#include "terminal/key_events.hpp"

namespace zemparoline::terminal::browser {
namespace {

using console::Key;
using console::ScanCode;

constexpr std::uint32_t kShift = modifier::kShift;
constexpr std::uint32_t kCtrl = modifier::kCtrl;
constexpr std::uint32_t kAlt = modifier::kAlt;

// A character of 0 is for keys that type none, such as Enter or the arrows.
BrowserKeyEvent down(std::uint16_t keyCode, char16_t character = 0, std::uint32_t modifiers = 0) {
  return BrowserKeyEvent{keyCode, character, modifiers};
}

// Feeds all the bytes at time zero, so no pause separates them. The decoder is finished before the
// queue is copied, so that keys it adds at that point count too.
std::vector<Key> decoded(const std::string& bytes) {
  console::KeyDecoder decoder;
  std::deque<Key> keys;
  decoder.feed(bytes, console::MonotonicTime::zero(), keys);
  decoder.finish(keys);
  return {keys.begin(), keys.end()};
}

struct KeyCase {
  const char* name;
  BrowserKeyEvent event;
  std::vector<Key> keys;
};

// Each browser keydown as the line input sees it: the characters through the screen's character
// set, the named keys of the editing table, Ctrl as a PC keyboard applies it.
TEST(BrowserKey, KeydownsAsTheLineInputReadsThem) {
  const auto character = [](std::uint8_t code) { return Key::character(code); };
  const auto extended = [](ScanCode code) { return Key::extended(code); };
  const std::vector<KeyCase> cases = {
      {"digit", down('7', u'7'), {character('7')}},
      {"keypad digit", down(0x63, u'3'), {character('3')}},
      {"č", down(0xBA, u'č'), {character(126)}},
      {"Enter", down(0x0D), {character(13)}},
      {"Ctrl+Enter is Ctrl+J", down(0x0D, 0, kCtrl), {character(10)}},
      {"Backspace", down(0x08), {character(8)}},
      {"Tab", down(0x09), {character(9)}},
      {"Shift+Tab", down(0x09, 0, kShift), {extended(ScanCode::ShiftTab)}},
      {"Esc", down(0x1B), {character(27)}},
      {"Left", down(0x25), {extended(ScanCode::Left)}},
      {"Ctrl+Left", down(0x25, 0, kCtrl), {extended(ScanCode::CtrlLeft)}},
      {"Ctrl+Right", down(0x27, 0, kCtrl), {extended(ScanCode::CtrlRight)}},
      {"Home", down(0x24), {extended(ScanCode::Home)}},
      {"End", down(0x23), {extended(ScanCode::End)}},
      {"Ctrl+End", down(0x23, 0, kCtrl), {extended(ScanCode::CtrlEnd)}},
      {"Ins", down(0x2D), {extended(ScanCode::Insert)}},
      {"Del", down(0x2E), {extended(ScanCode::Delete)}},
      {"Up", down(0x26), {extended(ScanCode::Up)}},
      {"F5", down(0x74), {extended(ScanCode::F5)}},
      {"Ctrl+C, the break key", down('C', u'c', kCtrl), {character(3)}},
      {"Ctrl+Shift+C", down('C', u'C', kCtrl | kShift), {character(3)}},
      // The first and the last letter, small and capital.
      {"Ctrl+A", down('A', u'a', kCtrl), {character(1)}},
      {"Ctrl+Shift+A", down('A', u'A', kCtrl | kShift), {character(1)}},
      {"Ctrl+Z", down('Z', u'z', kCtrl), {character(26)}},
      {"Ctrl+Shift+Z", down('Z', u'Z', kCtrl | kShift), {character(26)}},
      {"Ctrl+Break", down(0x03, 0, kCtrl), {character(3)}},
      {"Ctrl+]", down(0xDD, u']', kCtrl), {character(0x1D)}},
      {"Ctrl+2", down('2', u'2', kCtrl), {extended(ScanCode::CtrlTwo)}},
      {"AltGr+Q on a Croatian keyboard", down('Q', u'\\', kCtrl | kAlt), {character('\\')}},
      {"Alt+Left", down(0x25, 0, kAlt), decoded("\x1b[1;3D")},
      {"keypad Home without Num Lock",
       down(0x24, 0, modifier::kKeypad),
       {extended(ScanCode::Home)}},
  };
  for (const KeyCase& test : cases) {
    SCOPED_TRACE(test.name);
    const BrowserKey key = browserKey(test.event);
    ASSERT_EQ(key.kind, BrowserKeyKind::Bytes);
    EXPECT_EQ(decoded(key.bytes), test.keys);
  }
}

// The modifiers of a keydown that the keys' table tells apart: Shift alone changes only Tab and
// the function keys, Ctrl with Shift is Ctrl, Alt with Shift is Alt, and Ctrl with Alt is Alt
// for a named key and AltGr (Ctrl's character) for one that types a control code.
constexpr std::array<std::uint32_t, 7> kModifierSets{
    0, kShift, kCtrl, kAlt, kCtrl | kShift, kAlt | kShift, kCtrl | kAlt};
constexpr std::array<const char*, 7> kModifierNames{
    "", "Shift+", "Ctrl+", "Alt+", "Ctrl+Shift+", "Alt+Shift+", "Ctrl+Alt+"};

// Each named key of the line input's editing table with each set of modifiers: the key that the
// Windows console gives for the same press, by its character or its scan code.
TEST(BrowserKey, EveryEditingKeyWithEveryModifier) {
  const auto c = [](std::uint8_t code) { return Key::character(code); };
  const auto x = [](std::uint8_t code) { return Key::extended(static_cast<ScanCode>(code)); };
  const struct {
    const char* name;
    std::uint16_t keyCode;
    // In the order of kModifierSets.
    std::array<Key, 7> keys;
  } cases[] = {
      {"Enter", 0x0D, {c(13), c(13), c(10), x(28), c(10), x(28), c(10)}},
      {"Backspace", 0x08, {c(8), c(8), c(127), x(14), c(127), x(14), c(127)}},
      {"Tab", 0x09, {c(9), x(15), x(148), x(165), x(148), x(165), x(165)}},
      {"Esc", 0x1B, {c(27), c(27), c(27), c(27), c(27), c(27), c(27)}},
      {"Ins", 0x2D, {x(82), x(82), x(146), x(162), x(146), x(162), x(162)}},
      {"Del", 0x2E, {x(83), x(83), x(147), x(163), x(147), x(163), x(163)}},
      {"Home", 0x24, {x(71), x(71), x(119), x(151), x(119), x(151), x(151)}},
      {"End", 0x23, {x(79), x(79), x(117), x(159), x(117), x(159), x(159)}},
      {"Left", 0x25, {x(75), x(75), x(115), x(155), x(115), x(155), x(155)}},
      {"Right", 0x27, {x(77), x(77), x(116), x(157), x(116), x(157), x(157)}},
      {"Up", 0x26, {x(72), x(72), x(141), x(152), x(141), x(152), x(152)}},
      {"Down", 0x28, {x(80), x(80), x(145), x(160), x(145), x(160), x(160)}},
      {"PgDn", 0x22, {x(81), x(81), x(118), x(161), x(118), x(161), x(161)}},
      {"F1", 0x70, {x(59), x(84), x(94), x(104), x(94), x(104), x(104)}},
  };
  for (const auto& key : cases) {
    for (std::size_t set = 0; set < kModifierSets.size(); ++set) {
      SCOPED_TRACE(std::string(kModifierNames[set]) + key.name);
      const BrowserKey pressed = browserKey(down(key.keyCode, 0, kModifierSets[set]));
      ASSERT_EQ(pressed.kind, BrowserKeyKind::Bytes);
      EXPECT_EQ(decoded(pressed.bytes), std::vector<Key>{key.keys[set]});
    }
  }
}

// The letters of the editing table's Ctrl keys: Ctrl makes the control code of the letter in
// either case, AltGr (Ctrl with Alt) leaves the letter.
TEST(BrowserKey, EveryCtrlLetterOfTheEditingTable) {
  for (const char letter : std::string("BEFHJKMNRU")) {
    SCOPED_TRACE(letter);
    const auto keyCode = static_cast<std::uint16_t>(letter);
    const auto lower = static_cast<char16_t>(letter - 'A' + 'a');
    const Key control = Key::character(static_cast<std::uint8_t>(letter - '@'));
    EXPECT_EQ(decoded(browserKey(down(keyCode, lower, kCtrl)).bytes), std::vector<Key>{control});
    EXPECT_EQ(
        decoded(browserKey(down(keyCode, static_cast<char16_t>(letter), kCtrl | kShift)).bytes),
        std::vector<Key>{control});
    EXPECT_EQ(decoded(browserKey(down(keyCode, lower, kCtrl | kAlt)).bytes),
              std::vector<Key>{Key::character(static_cast<std::uint8_t>(lower))});
  }
}

// Presses that bring no key still end the final wait.
TEST(BrowserKey, PressesWithoutAKey) {
  // Modifiers and Caps Lock alone, a letter key without its character, and Ctrl+5, which has a
  // character but no key for the line input. The same key code 0xBA with č gives bytes in the
  // table above.
  for (const BrowserKeyEvent& event :
       {down(0x10, 0, kShift), down(0x11, 0, kCtrl), down(0x12, 0, kAlt), down(0x14), down(0xBA),
        down('5', u'5', kCtrl)}) {
    SCOPED_TRACE(event.keyCode);
    EXPECT_EQ(browserKey(event).kind, BrowserKeyKind::PressOnly);
  }
}

// The keys after one that begins a longer key wait until the decoder has taken it alone; no
// other key holds them.
TEST(BrowserKey, KeysThatBeginLongerOnesHoldTheNext) {
  const struct {
    const char* name;
    BrowserKeyEvent event;
    bool holds;
  } cases[] = {
      {"Esc", down(0x1B), true},
      {"Alt+[", down(0xDB, u'[', kAlt), true},
      {"Alt+O, a lowercase o", down('O', u'o', kAlt), false},
      {"Alt+Shift+O", down('O', u'O', kAlt | kShift), true},
      {"Alt+A", down('A', u'a', kAlt), false},
      {"Alt+Left", down(0x25, 0, kAlt), false},
      {"F1", down(0x70), false},
      {"Ctrl+[", down(0xDB, u'[', kCtrl), true},
      {"a digit", down('7', u'7'), false},
      {"Enter", down(0x0D), false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const BrowserKey key = browserKey(test.event);
    ASSERT_EQ(key.kind, BrowserKeyKind::Bytes);
    EXPECT_EQ(holdAfter(key.bytes), test.holds ? kHeldAfterPrefix : std::chrono::milliseconds{0});
  }
}

TEST(PageRows, EveryRowFirstThenOnlyTheChangedOnes) {
  console::Screen screen;
  // Rows and columns count from 1: row 22 is element 21 of the result, and column 21 leaves 20
  // blanks before the text. With three characters and 57 blanks after them the row is 80 wide.
  screen.setCursor(22, 21);
  screen.put(201);
  screen.put(205);
  screen.put('~');
  // A new PageRows has given out no rows yet, so it hands over all 25, blank ones included.
  const std::vector<RowText> first = PageRows().changes(screen);
  ASSERT_EQ(first.size(), 25U);
  EXPECT_EQ(first[21].text, std::string(20, ' ') + "╔═č" + std::string(57, ' '));

  // The first result is thrown away: the call is needed so that the next one has rows to compare
  // with.
  PageRows rows;
  (void)rows.changes(screen);
  EXPECT_TRUE(rows.changes(screen).empty());
  screen.setCursor(3, 1);
  screen.put('7');
  const std::vector<RowText> later = rows.changes(screen);
  ASSERT_EQ(later.size(), 1U);
  // The row number in the result counts from 1, as the cursor does, and is not an index.
  EXPECT_EQ(later[0].row, 3);
  EXPECT_EQ(later[0].text, "7" + std::string(79, ' '));
}

}  // namespace
}  // namespace zemparoline::terminal::browser
