#include "console/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/charset.hpp"

namespace zemparoline::console {
namespace {

constexpr char kEsc = '\x1b';

// Keys that terminals send as escape sequences, before any modifier is applied.
enum class BaseKey : std::uint8_t {
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  Centre,
  ShiftTab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,  // the last
};

constexpr std::size_t kBaseKeyCount = static_cast<std::size_t>(BaseKey::F12) + 1;

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

constexpr Modifiers kNoModifier{};
constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kCtrl{false, false, true};
constexpr Modifiers kCtrlShift{true, false, true};

// The scan codes of a key alone and with Shift, Ctrl or Alt; 0 where the PC keyboard has none.
struct ScanCodes {
  std::uint8_t plain;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

constexpr std::uint8_t codeOf(ScanCode scanCode) {
  return static_cast<std::uint8_t>(scanCode);
}

// Indexed by BaseKey, whose name ends each row. The codes that ScanCode has no name for stand
// as numbers.
constexpr auto kScanCodes = [] {
  using enum ScanCode;
  return std::to_array<ScanCodes>({
      {codeOf(Up), codeOf(Up), codeOf(CtrlUp), 152},                    // Up
      {codeOf(Down), codeOf(Down), codeOf(CtrlDown), 160},              // Down
      {codeOf(Right), codeOf(Right), codeOf(CtrlRight), 157},           // Right
      {codeOf(Left), codeOf(Left), codeOf(CtrlLeft), 155},              // Left
      {codeOf(Home), codeOf(Home), codeOf(CtrlHome), 151},              // Home
      {codeOf(End), codeOf(End), codeOf(CtrlEnd), 159},                 // End
      {codeOf(Insert), codeOf(Insert), 146, 162},                       // Insert
      {codeOf(Delete), codeOf(Delete), 147, 163},                       // Delete
      {codeOf(PageUp), codeOf(PageUp), codeOf(CtrlPageUp), 153},        // PageUp
      {codeOf(PageDown), codeOf(PageDown), codeOf(CtrlPageDown), 161},  // PageDown
      {codeOf(Centre), codeOf(Centre), 143, 0},                         // Centre (keypad 5)
      {codeOf(ShiftTab), codeOf(ShiftTab), 148, 165},                   // ShiftTab
      {codeOf(F1), 84, 94, 104},                                        // F1
      {codeOf(F2), 85, 95, 105},                                        // F2
      {codeOf(F3), 86, 96, 106},                                        // F3
      {codeOf(F4), 87, 97, 107},                                        // F4
      {codeOf(F5), 88, 98, 108},                                        // F5
      {codeOf(F6), 89, 99, 109},                                        // F6
      {codeOf(F7), 90, 100, 110},                                       // F7
      {codeOf(F8), 91, 101, 111},                                       // F8
      {codeOf(F9), 92, 102, 112},                                       // F9
      {codeOf(F10), 93, 103, 113},                                      // F10
      {codeOf(F11), 135, 137, 139},                                     // F11
      {codeOf(F12), 136, 138, 140},                                     // F12
  });
}();
static_assert(kScanCodes.size() == kBaseKeyCount, "one row for each BaseKey");

enum class Introducer : std::uint8_t {
  Csi,           // ESC [
  Ss3,           // ESC O
  LinuxConsole,  // ESC [ [
};

// One way a terminal sends a key: the introducer, the final byte and, for the "~" forms, the
// number before it. A modifier parameter (1 + Shift + 2 Alt + 4 Ctrl) may come with any of them.
// The comment names the terminals that send it.
struct KeyVariant {
  Introducer introducer;
  char final;
  int number;
  BaseKey key;
  Modifiers implied;
};

constexpr KeyVariant kKeyVariants[] = {
    {Introducer::Csi, 'A', 0, BaseKey::Up, kNoModifier},  // ANSI: tmux, xterm, VT220, Linux, PuTTY
    {Introducer::Csi, 'B', 0, BaseKey::Down, kNoModifier},   // ANSI
    {Introducer::Csi, 'C', 0, BaseKey::Right, kNoModifier},  // ANSI
    {Introducer::Csi, 'D', 0, BaseKey::Left, kNoModifier},   // ANSI
    // Application cursor keys. PuTTY sends Ctrl+arrows this way too; they read as arrows.
    {Introducer::Ss3, 'A', 0, BaseKey::Up, kNoModifier},     // application cursor keys: tmux, xterm
    {Introducer::Ss3, 'B', 0, BaseKey::Down, kNoModifier},   // application cursor keys
    {Introducer::Ss3, 'C', 0, BaseKey::Right, kNoModifier},  // application cursor keys
    {Introducer::Ss3, 'D', 0, BaseKey::Left, kNoModifier},   // application cursor keys
    {Introducer::Csi, 'a', 0, BaseKey::Up, kShift},          // rxvt Shift+arrows
    {Introducer::Csi, 'b', 0, BaseKey::Down, kShift},        // rxvt
    {Introducer::Csi, 'c', 0, BaseKey::Right, kShift},       // rxvt
    {Introducer::Csi, 'd', 0, BaseKey::Left, kShift},        // rxvt
    {Introducer::Ss3, 'a', 0, BaseKey::Up, kCtrl},           // rxvt Ctrl+arrows
    {Introducer::Ss3, 'b', 0, BaseKey::Down, kCtrl},         // rxvt
    {Introducer::Ss3, 'c', 0, BaseKey::Right, kCtrl},        // rxvt
    {Introducer::Ss3, 'd', 0, BaseKey::Left, kCtrl},         // rxvt
    {Introducer::Csi, 'H', 0, BaseKey::Home, kNoModifier},   // xterm
    {Introducer::Csi, 'F', 0, BaseKey::End, kNoModifier},    // xterm
    {Introducer::Ss3, 'H', 0, BaseKey::Home, kNoModifier},   // xterm application mode
    {Introducer::Ss3, 'F', 0, BaseKey::End, kNoModifier},    // xterm application mode
    {Introducer::Csi, 'E', 0, BaseKey::Centre, kNoModifier},       // xterm keypad 5
    {Introducer::Ss3, 'E', 0, BaseKey::Centre, kNoModifier},       // xterm keypad 5
    {Introducer::Csi, 'Z', 0, BaseKey::ShiftTab, kNoModifier},     // tmux, xterm
    {Introducer::Csi, '~', 1, BaseKey::Home, kNoModifier},         // tmux, VT220, Linux, PuTTY
    {Introducer::Csi, '~', 2, BaseKey::Insert, kNoModifier},       // all
    {Introducer::Csi, '~', 3, BaseKey::Delete, kNoModifier},       // all
    {Introducer::Csi, '~', 4, BaseKey::End, kNoModifier},          // tmux, VT220, Linux, PuTTY
    {Introducer::Csi, '~', 5, BaseKey::PageUp, kNoModifier},       // all
    {Introducer::Csi, '~', 6, BaseKey::PageDown, kNoModifier},     // all
    {Introducer::Csi, '~', 7, BaseKey::Home, kNoModifier},         // rxvt
    {Introducer::Csi, '~', 8, BaseKey::End, kNoModifier},          // rxvt
    {Introducer::Ss3, 'P', 0, BaseKey::F1, kNoModifier},           // tmux, xterm, VT220
    {Introducer::Ss3, 'Q', 0, BaseKey::F2, kNoModifier},           // tmux, xterm, VT220
    {Introducer::Ss3, 'R', 0, BaseKey::F3, kNoModifier},           // tmux, xterm, VT220
    {Introducer::Ss3, 'S', 0, BaseKey::F4, kNoModifier},           // tmux, xterm, VT220
    {Introducer::Csi, 'P', 0, BaseKey::F1, kNoModifier},           // xterm with a modifier
    {Introducer::Csi, 'Q', 0, BaseKey::F2, kNoModifier},           // xterm with a modifier
    {Introducer::Csi, 'R', 0, BaseKey::F3, kNoModifier},           // xterm with a modifier
    {Introducer::Csi, 'S', 0, BaseKey::F4, kNoModifier},           // xterm with a modifier
    {Introducer::Csi, '~', 11, BaseKey::F1, kNoModifier},          // rxvt, PuTTY, older xterm
    {Introducer::Csi, '~', 12, BaseKey::F2, kNoModifier},          // rxvt, PuTTY, older xterm
    {Introducer::Csi, '~', 13, BaseKey::F3, kNoModifier},          // rxvt, PuTTY, older xterm
    {Introducer::Csi, '~', 14, BaseKey::F4, kNoModifier},          // rxvt, PuTTY, older xterm
    {Introducer::Csi, '~', 15, BaseKey::F5, kNoModifier},          // tmux, xterm, rxvt, PuTTY
    {Introducer::Csi, '~', 17, BaseKey::F6, kNoModifier},          // all
    {Introducer::Csi, '~', 18, BaseKey::F7, kNoModifier},          // all
    {Introducer::Csi, '~', 19, BaseKey::F8, kNoModifier},          // all
    {Introducer::Csi, '~', 20, BaseKey::F9, kNoModifier},          // all
    {Introducer::Csi, '~', 21, BaseKey::F10, kNoModifier},         // all
    {Introducer::Csi, '~', 23, BaseKey::F11, kNoModifier},         // all
    {Introducer::Csi, '~', 24, BaseKey::F12, kNoModifier},         // all
    {Introducer::LinuxConsole, 'A', 0, BaseKey::F1, kNoModifier},  // Linux console
    {Introducer::LinuxConsole, 'B', 0, BaseKey::F2, kNoModifier},  // Linux console
    {Introducer::LinuxConsole, 'C', 0, BaseKey::F3, kNoModifier},  // Linux console
    {Introducer::LinuxConsole, 'D', 0, BaseKey::F4, kNoModifier},  // Linux console
    {Introducer::LinuxConsole, 'E', 0, BaseKey::F5, kNoModifier},  // Linux console
};

// rxvt marks Ctrl and Shift on the "~" forms by the final byte instead of a parameter.
struct FinalMark {
  char final;
  Modifiers implied;
};

constexpr FinalMark kTildeMarks[] = {
    {'~', kNoModifier},
    {'^', kCtrl},
    {'$', kShift},
    {'@', kCtrlShift},
};

// The numeric keypad in application mode sends characters as SS3 sequences (xterm, rxvt,
// PuTTY, VT220): a keypad digit must still type a digit.
struct KeypadCharacter {
  char final;
  std::uint8_t code;
};

constexpr KeypadCharacter kKeypadCharacters[] = {
    {'M', key_code::kEnter},
    {'X', '='},
    {'j', '*'},
    {'k', '+'},
    {'l', ','},
    {'m', '-'},
    {'n', '.'},
    {'o', '/'},
    {'p', '0'},
    {'q', '1'},
    {'r', '2'},
    {'s', '3'},
    {'t', '4'},
    {'u', '5'},
    {'v', '6'},
    {'w', '7'},
    {'x', '8'},
    {'y', '9'},
};

// Alt with a key of the main block: terminals send ESC and the key's character. Each row of
// the keyboard has consecutive scan codes.
struct AltRow {
  std::string_view keys;
  std::uint8_t firstScanCode;
};

constexpr AltRow kAltRows[] = {
    {"1234567890-=", 120},
    {"qwertyuiop[]", 16},
    {"asdfghjkl;'`", 30},
    {"\\zxcvbnm,./", 43},
};

constexpr std::uint8_t kAltBackspace = 14;
constexpr std::uint8_t kAltEnter = 28;

std::uint8_t unsignedByte(char byte) {
  return static_cast<std::uint8_t>(byte);
}

Key noCodeKey() {
  return Key::extended(ScanCode::None);
}

Key altKey(char byte) {
  if (byte == '\x7f') return Key::extended(static_cast<ScanCode>(kAltBackspace));
  if (byte == '\r') return Key::extended(static_cast<ScanCode>(kAltEnter));
  const char lower = (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
  for (const AltRow& row : kAltRows) {
    const std::size_t index = row.keys.find(lower);
    if (index != std::string_view::npos) {
      return Key::extended(static_cast<ScanCode>(row.firstScanCode + index));
    }
  }
  return noCodeKey();
}

Key keyWithModifiers(BaseKey base, Modifiers modifiers) {
  const ScanCodes& codes = kScanCodes[static_cast<std::size_t>(base)];
  std::uint8_t code = codes.plain;
  if (modifiers.alt) {
    code = codes.alt;
  } else if (modifiers.ctrl) {
    code = codes.ctrl;
  } else if (modifiers.shift) {
    code = codes.shift;
  }
  return Key::extended(static_cast<ScanCode>(code));
}

Modifiers combine(Modifiers left, Modifiers right) {
  return {left.shift || right.shift, left.alt || right.alt, left.ctrl || right.ctrl};
}

std::optional<Modifiers> modifiersOf(int parameter) {
  if (parameter < 1 || parameter > 16) return std::nullopt;
  const int bits = parameter - 1;
  // Meta (8) has no key of its own on the PC; it counts as Alt.
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

const KeyVariant* findVariant(Introducer introducer, char final, int number) {
  const auto* const found =
      std::find_if(std::begin(kKeyVariants), std::end(kKeyVariants), [&](const KeyVariant& v) {
        return v.introducer == introducer && v.final == final && v.number == number;
      });
  return found == std::end(kKeyVariants) ? nullptr : found;
}

// The numbers of a parameter text "n" or "n;m"; nothing for any other form, such as the
// private markers of reports that a terminal sends only when asked.
struct Parameters {
  int count = 0;
  std::array<int, 2> values{};
};

std::optional<Parameters> parseParameters(std::string_view text) {
  constexpr int kLargest = 10000;
  Parameters parameters;
  if (text.empty()) return parameters;
  parameters.count = 1;
  for (const char byte : text) {
    if (byte == ';') {
      if (parameters.count == 2) return std::nullopt;
      ++parameters.count;
    } else if (byte >= '0' && byte <= '9') {
      int& value = parameters.values[static_cast<std::size_t>(parameters.count - 1)];
      value = std::min(kLargest, value * 10 + (byte - '0'));
    } else {
      return std::nullopt;
    }
  }
  return parameters;
}

// A complete sequence: the introducer, its parameter text and its final byte.
Key sequenceKey(Introducer introducer, std::string_view parameterText, char final) {
  const std::optional<Parameters> parameters = parseParameters(parameterText);
  if (!parameters) return noCodeKey();

  int number = 0;
  Modifiers implied = kNoModifier;
  int modifierParameter = 1;
  const auto mark = std::find_if(std::begin(kTildeMarks), std::end(kTildeMarks),
                                 [final](const FinalMark& m) { return m.final == final; });
  if (introducer == Introducer::Csi && mark != std::end(kTildeMarks)) {
    // ESC [ n ~ and ESC [ n ; m ~
    number = parameters->values[0];
    implied = mark->implied;
    final = '~';
    if (parameters->count == 2) modifierParameter = parameters->values[1];
  } else if (parameters->count == 2) {
    // ESC [ 1 ; m X
    if (parameters->values[0] > 1) return noCodeKey();
    modifierParameter = parameters->values[1];
  } else if (parameters->count == 1) {
    // Older xterm: ESC [ m X
    modifierParameter = std::max(1, parameters->values[0]);
  }

  const std::optional<Modifiers> modifiers = modifiersOf(modifierParameter);
  if (!modifiers) return noCodeKey();

  if (introducer == Introducer::Ss3 && modifierParameter == 1) {
    for (const KeypadCharacter& keypad : kKeypadCharacters) {
      if (keypad.final == final) return Key::character(keypad.code);
    }
  }
  const KeyVariant* const variant = findVariant(introducer, final, number);
  if (variant == nullptr) return noCodeKey();
  return keyWithModifiers(variant->key, combine(combine(*modifiers, implied), variant->implied));
}

bool isParameterByte(char byte) {
  return byte >= 0x30 && byte <= 0x3f;
}
bool isIntermediateByte(char byte) {
  return byte >= 0x20 && byte <= 0x2f;
}
bool isFinalByte(char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

// ESC [ or ESC O, then parameter bytes, (for CSI) intermediate bytes and a final byte. A
// byte that cannot continue the sequence ends it as an unknown key; that byte starts the next.
std::optional<DecodedKey> decodeSequence(std::string_view bytes, bool complete,
                                         Introducer introducer) {
  constexpr std::size_t kStart = 2;
  std::size_t index = kStart;
  while (index < bytes.size() && isParameterByte(bytes[index])) ++index;
  const std::size_t parameterEnd = index;
  if (introducer == Introducer::Csi) {
    // rxvt ends the Shift forms of its "~" keys with '$', elsewhere an intermediate byte.
    if (index > kStart && index < bytes.size() && bytes[index] == '$') {
      const std::string_view parameters = bytes.substr(kStart, parameterEnd - kStart);
      return DecodedKey{sequenceKey(introducer, parameters, '$'), index + 1};
    }
    while (index < bytes.size() && isIntermediateByte(bytes[index])) ++index;
  }
  if (index == bytes.size()) {
    if (!complete) return std::nullopt;
    if (bytes.size() == kStart) return DecodedKey{altKey(bytes[1]), kStart};
    return DecodedKey{noCodeKey(), bytes.size()};
  }
  const char final = bytes[index];
  if (!isFinalByte(final)) return DecodedKey{noCodeKey(), index};
  if (index != parameterEnd) return DecodedKey{noCodeKey(), index + 1};
  const std::string_view parameters = bytes.substr(kStart, parameterEnd - kStart);
  return DecodedKey{sequenceKey(introducer, parameters, final), index + 1};
}

// ESC [ [ and one letter.
std::optional<DecodedKey> decodeLinuxFunctionKey(std::string_view bytes, bool complete) {
  constexpr std::size_t kLength = 4;
  if (bytes.size() < kLength) {
    if (!complete) return std::nullopt;
    return DecodedKey{noCodeKey(), bytes.size()};
  }
  if (!isFinalByte(bytes[3])) return DecodedKey{noCodeKey(), 3};
  const KeyVariant* const variant = findVariant(Introducer::LinuxConsole, bytes[3], 0);
  if (variant == nullptr) return DecodedKey{noCodeKey(), kLength};
  return DecodedKey{keyWithModifiers(variant->key, kNoModifier), kLength};
}

std::optional<DecodedKey> decodeEscape(std::string_view bytes, bool complete) {
  const Key escape = Key::character(key_code::kEscape);
  if (bytes.size() == 1) {
    if (!complete) return std::nullopt;
    return DecodedKey{escape, 1};
  }
  const char second = bytes[1];
  if (second == '[') {
    if (bytes.size() >= 3 && bytes[2] == '[') return decodeLinuxFunctionKey(bytes, complete);
    return decodeSequence(bytes, complete, Introducer::Csi);
  }
  if (second == 'O') return decodeSequence(bytes, complete, Introducer::Ss3);
  // Alt and a key: ESC and its character at once, the same bytes as Esc typed before the key.
  const std::uint8_t secondCode = unsignedByte(second);
  if ((secondCode >= 0x20 && secondCode <= 0x7f) || second == '\r') {
    return DecodedKey{altKey(second), 2};
  }
  // ESC before another control character or a non-ASCII byte is a key of its own.
  return DecodedKey{escape, 1};
}

Key asciiKey(char byte, bool lineFeedIsEnter) {
  const std::uint8_t code = unsignedByte(byte);
  if (code == 0) return Key::extended(ScanCode::CtrlTwo);
  if (code == key_code::kLineFeed && lineFeedIsEnter) return Key::character(key_code::kEnter);
  if (code == 0x7f) return Key::character(key_code::kBackspace);
  if (code < 0x20) return Key::character(code);
  // The character set shows 96, 123 and 126 as letters, so the grave accent, the braces'
  // left half and the tilde are not among its characters.
  const std::optional<std::uint8_t> own = codeOfGlyph(static_cast<char32_t>(code));
  return own ? Key::character(*own) : noCodeKey();
}

// A broken character is one key the console has no code for.
std::optional<DecodedKey> decodeUtf8Key(std::string_view bytes, bool complete) {
  const Utf8Front front = decodeUtf8(bytes);
  if (front.kind == Utf8Front::Kind::Incomplete && !complete) return std::nullopt;
  if (front.kind != Utf8Front::Kind::Character) return DecodedKey{noCodeKey(), front.length};
  const std::optional<std::uint8_t> code = codeOfGlyph(front.point);
  // The glyphs of codes below 32 would arrive as control keys: a pasted ♥ would break the
  // program, a ♪ end the line. They are not characters that can be typed.
  const bool typable = code && *code >= 0x20;
  return DecodedKey{typable ? Key::character(*code) : noCodeKey(), front.length};
}

}  // namespace

std::optional<DecodedKey> decodeFront(std::string_view bytes, bool complete, bool lineFeedIsEnter) {
  if (bytes.empty()) return std::nullopt;
  if (bytes[0] == kEsc) return decodeEscape(bytes, complete);
  if (unsignedByte(bytes[0]) < 0x80) return DecodedKey{asciiKey(bytes[0], lineFeedIsEnter), 1};
  return decodeUtf8Key(bytes, complete);
}

void KeyDecoder::feed(std::string_view bytes, MonotonicTime now, std::deque<Key>& keys) {
  settle(now, keys);
  for (const char byte : bytes) feedByte(byte, keys);
  lastArrival_ = now;
}

void KeyDecoder::settle(MonotonicTime now, std::deque<Key>& keys) {
  if (now - lastArrival_ < kEscapeTimeout) return;
  finish(keys);
}

void KeyDecoder::finish(std::deque<Key>& keys) {
  insideLongSequence_ = false;
  decodePending(true, keys);
}

void KeyDecoder::clear() {
  pending_.clear();
  insideLongSequence_ = false;
  afterCarriageReturn_ = false;
}

std::optional<MonotonicTime> KeyDecoder::settleDeadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastArrival_ + kEscapeTimeout;
}

void KeyDecoder::feedByte(char byte, std::deque<Key>& keys) {
  if (insideLongSequence_ && skipsInsideLongSequence(byte)) return;
  const bool skipsLineFeed = afterCarriageReturn_ && byte == '\n';
  afterCarriageReturn_ = false;
  if (skipsLineFeed) return;

  pending_.push_back(byte);
  decodePending(false, keys);
  if (pending_.size() >= kLongestSequence) {
    // Only an escape sequence grows this long; it counts as one unknown key.
    pending_.clear();
    insideLongSequence_ = true;
    emit(noCodeKey(), {}, keys);
  }
}

bool KeyDecoder::skipsInsideLongSequence(char byte) {
  if (isParameterByte(byte) || isIntermediateByte(byte)) return true;
  insideLongSequence_ = false;
  return isFinalByte(byte);
}

void KeyDecoder::decodePending(bool complete, std::deque<Key>& keys) {
  std::size_t start = 0;
  while (start < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(start);
    const std::optional<DecodedKey> decoded = decodeFront(rest, complete, lineFeedIsEnter_);
    if (!decoded) break;
    emit(decoded->key, rest.substr(0, decoded->length), keys);
    start += decoded->length;
  }
  pending_.erase(0, start);
}

void KeyDecoder::emit(Key key, std::string_view bytes, std::deque<Key>& keys) {
  afterCarriageReturn_ = lineFeedIsEnter_ && bytes == "\r";
  keys.push_back(key);
}

}  // namespace zemparoline::console
