#include "terminal/browser/browser_keys.hpp"

#include <array>

#include "terminal/key_events.hpp"

namespace zemparoline::terminal::browser {
namespace {

namespace vk = virtual_key;

bool holds(std::uint32_t modifiers, std::uint32_t wanted) {
  return (modifiers & wanted) != 0;
}

// The characters that Ctrl makes control codes of on a PC keyboard, besides the letters.
struct ControlCharacter {
  char16_t typed;
  char16_t control;
};
constexpr std::array<ControlCharacter, 8> kControlCharacters{{
    {u'[', 0x1B},
    {u'\\', 0x1C},
    {u']', 0x1D},
    {u'6', 0x1E},
    {u'^', 0x1E},
    {u'-', 0x1F},
    {u'_', 0x1F},
    {u' ', 0x20},
}};

// Ctrl without Alt turns a letter into its control code; AltGr (Ctrl with Alt) leaves the
// character as it is. Ctrl+2 and Ctrl+@ have no character, as on the Windows console.
char16_t withCtrl(char16_t character) {
  if ((character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z')) {
    return static_cast<char16_t>(character & 0x1F);
  }
  for (const ControlCharacter& entry : kControlCharacters) {
    if (entry.typed == character) return entry.control;
  }
  return 0;
}

// The character the Windows console reports for the key: named keys that type a control code
// have their code, and Ctrl applies.
char16_t consoleCharacter(const BrowserKeyEvent& event) {
  const bool ctrl = holds(event.modifiers, modifier::kCtrl);
  const bool alt = holds(event.modifiers, modifier::kAlt);
  switch (event.keyCode) {
    case vk::kBack:
      return ctrl ? 0x7F : 0x08;
    case vk::kTab:
      return 0x09;
    case vk::kReturn:
      return ctrl ? 0x0A : 0x0D;
    default:
      break;
  }
  if (event.character == 0 || !ctrl || alt) return event.character;
  return withCtrl(event.character);
}

std::uint32_t controlKeys(std::uint32_t modifiers) {
  namespace ck = control_key;
  std::uint32_t keys = 0;
  if (holds(modifiers, modifier::kShift)) keys |= ck::kShift;
  if (holds(modifiers, modifier::kCtrl)) keys |= ck::kLeftCtrl;
  if (holds(modifiers, modifier::kAlt)) keys |= ck::kLeftAlt;
  if (!holds(modifiers, modifier::kKeypad)) keys |= ck::kEnhancedKey;
  return keys;
}

}  // namespace

BrowserKey browserKey(const BrowserKeyEvent& event) {
  // Each keydown stands alone: the page has no Alt+keypad codes and no break control events.
  const KeyInput input = KeyEventTranslator().keyEvent(
      KeyEvent{true, 1, event.keyCode, consoleCharacter(event), controlKeys(event.modifiers)},
      console::MonotonicTime{});
  switch (input.kind) {
    case KeyInputKind::Bytes:
      return BrowserKey{BrowserKeyKind::Bytes, input.bytes};
    case KeyInputKind::PressOnly:
      return BrowserKey{BrowserKeyKind::PressOnly, {}};
    case KeyInputKind::Nothing:
      break;
  }
  return {};
}

std::chrono::milliseconds holdAfter(std::string_view keyBytes) {
  return beginsLongerKey(keyBytes) ? kHeldAfterPrefix : std::chrono::milliseconds{0};
}

}  // namespace zemparoline::terminal::browser
