#pragma once

// What the page's keys are for the console: a browser's KeyboardEvent, as the page reports it,
// in the bytes that the key decoder reads. Browsers number their keys with the Windows virtual
// key codes, so the mapping is the key events' that the Windows console shares; only the
// character differs, which browsers give without Ctrl applied. Pure, so that it is tested on any
// machine.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace zemparoline::terminal::browser {

namespace modifier {
inline constexpr std::uint32_t kShift = 1;
inline constexpr std::uint32_t kCtrl = 2;
inline constexpr std::uint32_t kAlt = 4;
inline constexpr std::uint32_t kKeypad = 8;  // the key is on the numeric keypad
}  // namespace modifier

// A keydown: its keyCode, the first UTF-16 unit of its key when that is one character (0 for
// named keys such as "Enter" or "ArrowLeft"), and its modifiers with where the key lies.
struct BrowserKeyEvent {
  std::uint16_t keyCode = 0;
  char16_t character = 0;
  std::uint32_t modifiers = 0;
};

enum class BrowserKeyKind : std::uint8_t {
  Nothing,    // no press at all
  Bytes,      // one press, as the key decoder reads it
  PressOnly,  // a press that brings no key: Shift, Ctrl or Alt alone, a lock key, a dead key
};

struct BrowserKey {
  BrowserKeyKind kind = BrowserKeyKind::Nothing;
  std::string bytes;
};

[[nodiscard]] BrowserKey browserKey(const BrowserKeyEvent& event);

// How long the keys pressed after a key with these bytes wait before they go: after a key that
// begins a longer one (a lone Esc, Alt+[, Alt+O), long enough for the key decoder to take it
// alone; else not at all.
[[nodiscard]] std::chrono::milliseconds holdAfter(std::string_view keyBytes);

}  // namespace zemparoline::terminal::browser
