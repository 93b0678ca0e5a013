/*
 * Works out how glyphs are written and typed bytes are read in the user's locale.
 * glyphBytesOfLocale picks UTF-8, the locale's own encoding or plain ASCII. typedBytesOfLocale
 * builds a table from each byte to its UTF-8 text, which appendTyped applies, or gives nothing
 * when bytes are to pass unchanged. The C library's conversions read the thread's current locale,
 * so both run them inside UserLocale::applied, which switches it for one call.
 */
#include "terminal/posix/posix_locale.hpp"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/charset.hpp"

namespace zemparoline::terminal {
namespace {

bool namesUtf8(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

// The locale's name as setlocale would pick it, for a locale that is named but not installed.
std::string localeName() {
  // The first variable set and not empty wins: with LC_ALL empty and LC_CTYPE unset, LANG decides.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::optional<std::string> asciiOnly(char32_t glyph) {
  if (glyph >= U' ' && glyph < U'\u007F') return std::string(1, static_cast<char>(glyph));
  return std::nullopt;
}

// Through the C library's conversion of the locale in use on this thread.
std::optional<std::string> encodeInCurrentLocale(char32_t glyph) {
  std::array<char, MB_LEN_MAX> bytes{};
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes.data(), static_cast<wchar_t>(glyph), &state);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(bytes.data(), length);
}

std::optional<char32_t> decodeInCurrentLocale(unsigned char byte) {
  const char text = static_cast<char>(byte);
  wchar_t character = 0;
  std::mbstate_t state{};
  // Only a byte that is a whole character by itself gives 1; an invalid byte, the start of a
  // longer character and NUL give other values.
  if (std::mbrtowc(&character, &text, 1, &state) != 1) return std::nullopt;
  return static_cast<char32_t>(character);
}

constexpr char32_t kNoCharacter = U'\uFFFD';

bool isUnicodeCharacter(char32_t point) {
  return point <= U'\U0010FFFF' && (point < 0xD800 || point > 0xDFFF);
}

// The user's LC_CTYPE, opened on its own: the program's locale stays the C locale.
class UserLocale {
 public:
  UserLocale() : locale_(::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {}
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;
  ~UserLocale() {
    if (opened()) ::freelocale(locale_);
  }

  // False for a locale that is named but not installed.
  [[nodiscard]] bool opened() const { return locale_ != static_cast<locale_t>(nullptr); }
  [[nodiscard]] bool isUtf8() const {
    return std::strcmp(::nl_langinfo_l(CODESET, locale_), "UTF-8") == 0;
  }

  // What `use` gives with this locale as the thread's, for the C library's conversions.
  template <typename Use>
  auto applied(const Use& use) const {
    // uselocale affects this thread alone. The previous locale is back before the destructor can
    // free this one.
    const locale_t previous = ::uselocale(locale_);
    auto result = use();
    ::uselocale(previous);
    return result;
  }

 private:
  locale_t locale_;
};

}  // namespace

GlyphBytes glyphBytesOfLocale() {
  const UserLocale user;
  if (!user.opened()) {
    // With no locale to convert through, the name has to decide: UTF-8 if it says so, otherwise
    // printable ASCII alone.
    return namesUtf8(localeName()) ? utf8GlyphBytes() : encodedGlyphBytes(asciiOnly);
  }
  if (user.isUtf8()) return utf8GlyphBytes();
  return user.applied([] { return encodedGlyphBytes(encodeInCurrentLocale); });
}

TypedBytes typedBytesThrough(const ByteDecoder& decode) {
  TypedBytes typed;
  for (std::size_t byte = 0; byte < typed.size(); ++byte) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      typed[byte] = std::string(1, static_cast<char>(value));
      continue;
    }
    const std::optional<char32_t> character = decode(value);
    // A byte without a character, or one decoded to a surrogate or beyond U+10FFFF, becomes
    // U+FFFD.
    console::appendUtf8(typed[byte],
                        character && isUnicodeCharacter(*character) ? *character : kNoCharacter);
  }
  return typed;
}

std::optional<TypedBytes> typedBytesOfLocale() {
  const UserLocale user;
  if (!user.opened() || user.isUtf8()) return std::nullopt;
  return user.applied([]() -> std::optional<TypedBytes> {
    // MB_CUR_MAX follows the current locale, so it is tested in here; a multibyte encoding cannot
    // be mapped byte by byte.
    if (MB_CUR_MAX != 1) return std::nullopt;
    return typedBytesThrough(decodeInCurrentLocale);
  });
}

void appendTyped(std::string& out, std::string_view bytes, const std::optional<TypedBytes>& typed) {
  if (!typed) {
    out.append(bytes);
    return;
  }
  // The cast keeps the index within 0 to 255; where char is signed, 0xE9 would otherwise be -23.
  for (const char byte : bytes) out += (*typed)[static_cast<unsigned char>(byte)];
}

}  // namespace zemparoline::terminal
