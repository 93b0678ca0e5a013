#pragma once

#include <cstdint>
#include <string>

namespace zemparoline::console {

// The PC keyboard's scan codes for keys without a character code, as the program sees them.
// Codes that only the tables of the decoder compute (Shift, Ctrl and Alt forms of function
// keys, Alt with a letter) have no name here.
enum class ScanCode : std::uint8_t {
  // A key the console has no code for: an unknown escape sequence, or a typed character
  // that the character set lacks.
  None = 0,
  CtrlTwo = 3,  // Ctrl+2, Ctrl+@ and Ctrl+Space all send NUL
  ShiftTab = 15,
  F1 = 59,
  F2 = 60,
  F3 = 61,
  F4 = 62,
  F5 = 63,
  F6 = 64,
  F7 = 65,
  F8 = 66,
  F9 = 67,
  F10 = 68,
  Home = 71,
  Up = 72,
  PageUp = 73,
  Left = 75,
  Centre = 76,
  Right = 77,
  End = 79,
  Down = 80,
  PageDown = 81,
  Insert = 82,
  Delete = 83,
  CtrlLeft = 115,
  CtrlRight = 116,
  CtrlEnd = 117,
  CtrlPageDown = 118,
  CtrlHome = 119,
  CtrlPageUp = 132,
  F11 = 133,
  F12 = 134,
  CtrlUp = 141,
  CtrlDown = 145,
};

// Character codes with a meaning of their own as keys.
namespace key_code {
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kBreak = 3;  // Ctrl+C, which stands in for Ctrl+Break
inline constexpr std::uint8_t kEscape = 27;
}  // namespace key_code

// One key press: a character key with its code 0 to 255, or an extended key with its scan code.
class Key {
 public:
  [[nodiscard]] static constexpr Key character(std::uint8_t code) { return Key(false, code); }
  [[nodiscard]] static constexpr Key extended(ScanCode scanCode) {
    return Key(true, static_cast<std::uint8_t>(scanCode));
  }

  [[nodiscard]] constexpr bool isExtended() const { return extended_; }
  // The character code, or the scan code of an extended key.
  [[nodiscard]] constexpr std::uint8_t code() const { return code_; }
  [[nodiscard]] constexpr ScanCode scanCode() const { return static_cast<ScanCode>(code_); }
  [[nodiscard]] constexpr bool is(ScanCode scanCode) const {
    return extended_ && code_ == static_cast<std::uint8_t>(scanCode);
  }

  friend constexpr bool operator==(const Key&, const Key&) = default;

 private:
  constexpr Key(bool extended, std::uint8_t code) : extended_(extended), code_(code) {}

  bool extended_;
  std::uint8_t code_;
};

// The key as the keyboard queue hands it out: one character, or code 0 and the scan code.
[[nodiscard]] inline std::string keyText(Key key) {
  if (!key.isExtended()) return std::string(1, static_cast<char>(key.code()));
  return std::string{'\0', static_cast<char>(key.code())};
}

}  // namespace zemparoline::console
