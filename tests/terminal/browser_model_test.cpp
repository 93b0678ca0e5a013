#include <gtest/gtest.h>

#include <chrono>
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

BrowserKeyEvent down(std::uint16_t keyCode, char16_t character = 0, std::uint32_t modifiers = 0) {
  return BrowserKeyEvent{keyCode, character, modifiers};
}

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

// Presses that bring no key still end the final wait.
TEST(BrowserKey, PressesWithoutAKey) {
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
  screen.setCursor(22, 21);
  screen.put(201);
  screen.put(205);
  screen.put('~');
  const std::vector<RowText> first = PageRows().changes(screen);
  ASSERT_EQ(first.size(), 25U);
  EXPECT_EQ(first[21].text, std::string(20, ' ') + "╔═č" + std::string(57, ' '));

  PageRows rows;
  (void)rows.changes(screen);
  EXPECT_TRUE(rows.changes(screen).empty());
  screen.setCursor(3, 1);
  screen.put('7');
  const std::vector<RowText> later = rows.changes(screen);
  ASSERT_EQ(later.size(), 1U);
  EXPECT_EQ(later[0].row, 3);
  EXPECT_EQ(later[0].text, "7" + std::string(79, ' '));
}

}  // namespace
}  // namespace zemparoline::terminal::browser
