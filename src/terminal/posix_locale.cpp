/*
 * Chooses between UTF-8 bytes, the C library's conversion and plain ASCII. A locale that newlocale
 * opens decides by its codeset; one that it cannot open is judged by its name in the environment,
 * so a UTF-8 locale that is not installed still gets UTF-8.
 */
#include "terminal/posix_locale.hpp"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace zemparoline::terminal {
namespace {

bool namesUtf8(std::string name) {
  // The unsigned char parameter matters: tolower is undefined for a negative char other than EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

// The locale's name as setlocale would pick it, for a locale that is named but not installed.
std::string localeName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset: with LC_ALL empty and LANG=de_DE.UTF-8, LANG decides if
    // LC_CTYPE is unset too.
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

}  // namespace

GlyphBytes glyphBytesOfLocale() {
  const locale_t userLocale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (userLocale == static_cast<locale_t>(nullptr)) {
    return namesUtf8(localeName()) ? utf8GlyphBytes() : encodedGlyphBytes(asciiOnly);
  }
  GlyphBytes glyphs;
  if (std::strcmp(::nl_langinfo_l(CODESET, userLocale), "UTF-8") == 0) {
    glyphs = utf8GlyphBytes();
  } else {
    // wcrtomb follows the thread's locale, so it is switched just for the encoding and put back
    // before freelocale, which must not free a locale in use.
    const locale_t previous = ::uselocale(userLocale);
    glyphs = encodedGlyphBytes(encodeInCurrentLocale);
    ::uselocale(previous);
  }
  ::freelocale(userLocale);
  return glyphs;
}

}  // namespace zemparoline::terminal
