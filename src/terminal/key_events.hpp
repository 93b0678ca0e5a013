#pragma once

// Keyboard key events as the Windows console and the browsers number them (the Windows virtual
// key codes and control key flags), made into the bytes that the key decoder reads; kept apart
// from any system's headers so that both back ends share it and it is tested on any machine.
// The numbers are the system's own; the Windows back end checks them against its headers.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_decoder.hpp"
#include "console/platform.hpp"

namespace zemparoline::terminal {

namespace virtual_key {
inline constexpr std::uint16_t kCancel = 0x03;  // Ctrl+Break
inline constexpr std::uint16_t kBack = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kClear = 0x0C;  // keypad 5 without Num Lock
inline constexpr std::uint16_t kReturn = 0x0D;
inline constexpr std::uint16_t kShift = 0x10;
inline constexpr std::uint16_t kControl = 0x11;
inline constexpr std::uint16_t kMenu = 0x12;  // Alt
inline constexpr std::uint16_t kPause = 0x13;
inline constexpr std::uint16_t kCapital = 0x14;  // Caps Lock
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kSpace = 0x20;
inline constexpr std::uint16_t kPrior = 0x21;  // Page Up
inline constexpr std::uint16_t kNext = 0x22;   // Page Down
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint16_t kInsert = 0x2D;
inline constexpr std::uint16_t kDelete = 0x2E;
inline constexpr std::uint16_t kDigitTwo = 0x32;
inline constexpr std::uint16_t kLeftWindows = 0x5B;
inline constexpr std::uint16_t kRightWindows = 0x5C;
inline constexpr std::uint16_t kApps = 0x5D;  // the menu key
inline constexpr std::uint16_t kNumpadZero = 0x60;
inline constexpr std::uint16_t kNumpadNine = 0x69;
inline constexpr std::uint16_t kF1 = 0x70;
inline constexpr std::uint16_t kF12 = 0x7B;
inline constexpr std::uint16_t kNumLock = 0x90;
inline constexpr std::uint16_t kScrollLock = 0x91;
inline constexpr std::uint16_t kLeftShift = 0xA0;
inline constexpr std::uint16_t kRightMenu = 0xA5;  // the last of the left and right modifiers
}  // namespace virtual_key

namespace control_key {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kEnhancedKey = 0x0100;  // a key outside the numeric keypad
}  // namespace control_key

// One key event of the console's input.
struct KeyEvent {
  bool keyDown = true;
  std::uint16_t repeatCount = 1;
  std::uint16_t virtualKey = 0;
  char16_t character = 0;  // UTF-16; 0 for a key without a character
  std::uint32_t controlKeys = 0;
};

enum class KeyInputKind : std::uint8_t {
  Nothing,    // a release, the second half of a character beyond the first plane
  Bytes,      // one press of a key the console knows, as the key decoder reads it
  PressOnly,  // a key going down that brings no key: Shift, Ctrl or Alt alone, a lock key,
              // Pause, the menu and Windows keys, a dead key, a digit of an Alt+keypad code
};

struct KeyInput {
  KeyInputKind kind = KeyInputKind::Nothing;
  std::string bytes;  // for Bytes: one press; a repeated key comes `repeats` times
  int repeats = 1;
};

// How far apart a control event and a key record of Ctrl+Break may be taken and still be one
// press.
inline constexpr std::chrono::milliseconds kBreakPairing{1000};

// The console's key events and its break control events, in the order the run takes them, made
// into the bytes that the key decoder turns into the console's keys: a character through the
// screen's character set as UTF-8, the control characters as themselves, the extended keys as
// the xterm sequences with their Shift, Alt and Ctrl. Ctrl with Alt and a character is AltGr: the
// character. It keeps what no single event tells:
// - The release of Alt carries the character of an Alt+numeric-keypad code, but a console may
//   also attach to it the character of a key pressed with Alt (wine does): the character counts
//   only after keypad digits were pressed while Alt was held.
// - A console may give Ctrl+Break as a control event, as a key record of the Cancel key, or as
//   both, in either order (wine gives only the key record): the first of the two is the break
//   key, the other one that follows within kBreakPairing is the same press.
class KeyEventTranslator {
 public:
  [[nodiscard]] KeyInput keyEvent(const KeyEvent& event, console::MonotonicTime now);
  // True when a break control event is a press of its own, to go to the keys as the break key.
  [[nodiscard]] bool breakEvent(console::MonotonicTime now);

 private:
  enum class BreakSource : std::uint8_t { ControlEvent, KeyRecord };

  [[nodiscard]] bool isNewBreak(BreakSource source, console::MonotonicTime now);

  bool keypadCode_ = false;
  // The breaks of one source that no break of the other has matched yet.
  BreakSource unpairedSource_ = BreakSource::ControlEvent;
  int unpaired_ = 0;
  console::MonotonicTime lastUnpaired_{};
};

// A lone Esc, Alt+[ and Alt+O begin longer escape sequences: a key that followed at once in the
// same read would read as one key with them. Such a key goes out last of its read, and what
// follows waits well past the decoder's timeout, so that it finds the key standing alone.
inline constexpr std::chrono::milliseconds kHeldAfterPrefix = 4 * console::kEscapeTimeout;
// Whether the bytes of one key are such a beginning: the key decoder, with more to come, would
// not read them as a key of their own.
[[nodiscard]] bool beginsLongerKey(std::string_view bytes);

// The keys' bytes on their way to the key decoder, in the order pressed.
class KeyBytesQueue {
 public:
  // One press of a key.
  void push(std::string bytes);
  // Appends what may go at `now`; false when nothing went.
  bool take(console::MonotonicTime now, std::string& out);
  [[nodiscard]] bool empty() const { return keys_.empty(); }
  // When the keys waiting behind a prefix may go; nothing when none wait.
  [[nodiscard]] std::optional<console::MonotonicTime> heldUntil() const;

 private:
  std::deque<std::string> keys_;
  console::MonotonicTime releasedAt_{};
  bool held_ = false;
};

}  // namespace zemparoline::terminal
