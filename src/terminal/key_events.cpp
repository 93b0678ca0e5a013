#include "terminal/key_events.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "console/charset.hpp"
#include "console/keys.hpp"

namespace zemparoline::terminal {
namespace {

// The forms of xterm sequences that the key decoder reads.
enum class SequenceForm : std::uint8_t {
  Letter,     // ESC [ X, with modifiers ESC [ 1 ; m X
  Ss3Letter,  // ESC O X, with modifiers ESC [ 1 ; m X
  Tilde,      // ESC [ n ~, with modifiers ESC [ n ; m ~
};

struct ExtendedKey {
  std::uint16_t virtualKey;
  SequenceForm form;
  char final;
  int number;
};

constexpr auto kExtendedKeys = [] {
  using enum SequenceForm;
  namespace vk = virtual_key;
  return std::to_array<ExtendedKey>({
      {vk::kUp, Letter, 'A', 0},        {vk::kDown, Letter, 'B', 0},
      {vk::kRight, Letter, 'C', 0},     {vk::kLeft, Letter, 'D', 0},
      {vk::kHome, Letter, 'H', 0},      {vk::kEnd, Letter, 'F', 0},
      {vk::kClear, Letter, 'E', 0},     {vk::kInsert, Tilde, '~', 2},
      {vk::kDelete, Tilde, '~', 3},     {vk::kPrior, Tilde, '~', 5},
      {vk::kNext, Tilde, '~', 6},       {vk::kF1, Ss3Letter, 'P', 0},
      {vk::kF1 + 1, Ss3Letter, 'Q', 0}, {vk::kF1 + 2, Ss3Letter, 'R', 0},
      {vk::kF1 + 3, Ss3Letter, 'S', 0}, {vk::kF1 + 4, Tilde, '~', 15},
      {vk::kF1 + 5, Tilde, '~', 17},    {vk::kF1 + 6, Tilde, '~', 18},
      {vk::kF1 + 7, Tilde, '~', 19},    {vk::kF1 + 8, Tilde, '~', 20},
      {vk::kF1 + 9, Tilde, '~', 21},    {vk::kF1 + 10, Tilde, '~', 23},
      {vk::kF12, Tilde, '~', 24},
  });
}();

// The bytes of a key that the console's character set has no code for.
constexpr std::string_view kNoCode = "\xff";

bool holds(std::uint32_t controlKeys, std::uint32_t keys) {
  return (controlKeys & keys) != 0;
}

bool altAlone(std::uint32_t controlKeys) {
  using namespace control_key;
  return holds(controlKeys, kLeftAlt | kRightAlt) && !holds(controlKeys, kLeftCtrl | kRightCtrl);
}

// xterm's modifier parameter: 1, plus 1 for Shift, 2 for Alt and 4 for Ctrl.
int modifierParameter(std::uint32_t controlKeys) {
  using namespace control_key;
  return 1 + (holds(controlKeys, kShift) ? 1 : 0) +
         (holds(controlKeys, kLeftAlt | kRightAlt) ? 2 : 0) +
         (holds(controlKeys, kLeftCtrl | kRightCtrl) ? 4 : 0);
}

std::string sequence(const ExtendedKey& key, int modifiers) {
  std::string bytes = key.form == SequenceForm::Ss3Letter && modifiers == 1 ? "\x1bO" : "\x1b[";
  if (key.form == SequenceForm::Tilde) {
    bytes += std::to_string(key.number);
  } else if (modifiers != 1) {
    bytes += '1';
  }
  if (modifiers != 1) {
    bytes += ';';
    bytes += std::to_string(modifiers);
  }
  bytes += key.final;
  return bytes;
}

bool isModifier(std::uint16_t virtualKey) {
  namespace vk = virtual_key;
  return virtualKey == vk::kShift || virtualKey == vk::kControl || virtualKey == vk::kMenu ||
         (virtualKey >= vk::kLeftShift && virtualKey <= vk::kRightMenu);
}

bool isHighSurrogate(char16_t character) {
  return character >= 0xD800 && character <= 0xDBFF;
}
bool isLowSurrogate(char16_t character) {
  return character >= 0xDC00 && character <= 0xDFFF;
}

// A typed character: the control characters as the bytes they are, the rest in UTF-8, which the
// decoder reads through the screen's character set.
std::string characterBytes(char16_t character) {
  if (character < 0x20) return std::string(1, static_cast<char>(character));
  // No character outside the first plane is in the set: the first half of a pair stands for it.
  if (isHighSurrogate(character)) return std::string(kNoCode);
  // DEL is what the PC's Ctrl+Backspace types: code 127, whose glyph is the house.
  const char32_t glyph = character == 0x7F ? console::glyphOf(0x7F) : char32_t{character};
  std::string bytes;
  console::appendUtf8(bytes, glyph);
  return bytes;
}

// Alt with a key of the main block is ESC and its character, as terminals send it.
std::string altBytes(char16_t character) {
  if (character == u'\b') return "\x1b\x7f";
  if (character == u'\r') return "\x1b\r";
  if (character >= 0x20 && character < 0x7F)
    return std::string{'\x1b', static_cast<char>(character)};
  return std::string(kNoCode);
}

KeyInput press(std::string bytes, std::uint16_t repeatCount) {
  return KeyInput{KeyInputKind::Bytes, std::move(bytes), std::max(1, int{repeatCount})};
}

std::optional<std::string> extendedKeyBytes(const KeyEvent& event) {
  if (event.virtualKey == virtual_key::kEscape) return "\x1b";
  const int modifiers = modifierParameter(event.controlKeys);
  if (event.virtualKey == virtual_key::kTab && modifiers != 1) {
    return sequence(ExtendedKey{virtual_key::kTab, SequenceForm::Letter, 'Z', 0}, modifiers);
  }
  const auto* const found =
      std::find_if(kExtendedKeys.begin(), kExtendedKeys.end(),
                   [&event](const ExtendedKey& key) { return key.virtualKey == event.virtualKey; });
  if (found == kExtendedKeys.end()) return std::nullopt;
  return sequence(*found, modifiers);
}

bool isKeypadDigit(const KeyEvent& event) {
  namespace vk = virtual_key;
  if (event.virtualKey >= vk::kNumpadZero && event.virtualKey <= vk::kNumpadNine) return true;
  // Without Num Lock the keypad's digits are its navigation keys, told from the separate block's
  // by the flag those have.
  constexpr std::array kNavigation{vk::kInsert, vk::kEnd,   vk::kDown, vk::kNext, vk::kLeft,
                                   vk::kClear,  vk::kRight, vk::kHome, vk::kUp,   vk::kPrior};
  return !holds(event.controlKeys, control_key::kEnhancedKey) &&
         std::find(kNavigation.begin(), kNavigation.end(), event.virtualKey) != kNavigation.end();
}

KeyInput pressOnly() {
  return KeyInput{KeyInputKind::PressOnly, {}, 1};
}

// A key going down, on its own.
KeyInput pressOf(const KeyEvent& event) {
  const char16_t character = event.character;
  if (isModifier(event.virtualKey)) return pressOnly();
  if (std::optional<std::string> bytes = extendedKeyBytes(event)) {
    return press(*std::move(bytes), event.repeatCount);
  }
  if (character == 0) {
    using namespace control_key;
    const bool ctrl = holds(event.controlKeys, kLeftCtrl | kRightCtrl);
    if (ctrl && event.virtualKey == virtual_key::kDigitTwo) {
      return press(std::string(1, '\0'), event.repeatCount);
    }
    return pressOnly();
  }
  if (isLowSurrogate(character)) return {};
  if (altAlone(event.controlKeys)) return press(altBytes(character), event.repeatCount);
  return press(characterBytes(character), event.repeatCount);
}

}  // namespace

KeyInput KeyEventTranslator::keyEvent(const KeyEvent& event, console::MonotonicTime now) {
  if (!event.keyDown) {
    if (event.virtualKey != virtual_key::kMenu) return {};
    const bool composed = std::exchange(keypadCode_, false) && event.character != 0;
    return composed ? press(characterBytes(event.character), 1) : KeyInput{};
  }
  if (event.virtualKey == virtual_key::kCancel) {
    if (!isNewBreak(BreakSource::KeyRecord, now)) return pressOnly();
    return press(std::string(1, static_cast<char>(console::key_code::kBreak)), 1);
  }
  if (altAlone(event.controlKeys) && isKeypadDigit(event)) {
    keypadCode_ = true;
    return pressOnly();
  }
  if (!isModifier(event.virtualKey)) keypadCode_ = false;
  return pressOf(event);
}

bool KeyEventTranslator::breakEvent(console::MonotonicTime now) {
  return isNewBreak(BreakSource::ControlEvent, now);
}

bool KeyEventTranslator::isNewBreak(BreakSource source, console::MonotonicTime now) {
  if (unpaired_ > 0 && now - lastUnpaired_ > kBreakPairing) unpaired_ = 0;
  if (unpaired_ > 0 && source != unpairedSource_) {
    --unpaired_;
    return false;
  }
  unpairedSource_ = source;
  ++unpaired_;
  lastUnpaired_ = now;
  return true;
}

bool beginsLongerKey(std::string_view bytes) {
  const std::optional<console::DecodedKey> decoded = console::decodeFront(bytes, false, false);
  return !decoded || decoded->length != bytes.size();
}

void KeyBytesQueue::push(std::string bytes) {
  keys_.push_back(std::move(bytes));
}

bool KeyBytesQueue::take(console::MonotonicTime now, std::string& out) {
  if (held_ && now < releasedAt_ + kHeldAfterPrefix) return false;
  held_ = false;
  bool took = false;
  while (!keys_.empty() && !held_) {
    const std::string key = std::move(keys_.front());
    keys_.pop_front();
    out += key;
    took = true;
    if (beginsLongerKey(key)) {
      held_ = true;
      releasedAt_ = now;
    }
  }
  return took;
}

std::optional<console::MonotonicTime> KeyBytesQueue::heldUntil() const {
  if (!held_ || keys_.empty()) return std::nullopt;
  return releasedAt_ + kHeldAfterPrefix;
}

}  // namespace zemparoline::terminal
