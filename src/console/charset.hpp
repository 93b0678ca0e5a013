#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zemparoline::console {

// The screen's character set: code page 437 glyphs, except that the grave accent, the left
// brace and the tilde show as ž, š and č, the letters the program's Croatian texts store there.
[[nodiscard]] char32_t glyphOf(std::uint8_t code);

// The code whose glyph this is, so that typed UTF-8 letters reach the program as its codes.
// Plain ASCII maps to itself except for the three replaced characters, which no code shows.
[[nodiscard]] std::optional<std::uint8_t> codeOfGlyph(char32_t glyph);

void appendUtf8(std::string& out, char32_t glyph);

// One UTF-8 character read from the front of some bytes. A broken one is taken up to the first
// byte that cannot continue it; an incomplete one may still be completed by bytes to come.
struct Utf8Front {
  enum class Kind { Character, Broken, Incomplete };
  Kind kind = Kind::Broken;
  char32_t point = 0;
  std::size_t length = 0;
};

// Rules out overlong forms, surrogates and values past U+10FFFF. The bytes are not empty.
[[nodiscard]] Utf8Front decodeUtf8(std::string_view bytes);

}  // namespace zemparoline::console
