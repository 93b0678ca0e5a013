#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zemparoline::console {

// The screen's character set: code page 437 glyphs, except that the grave accent, the left
// brace and the tilde show as ž, š and č, the letters the program's Croatian texts store there.
[[nodiscard]] char32_t glyphOf(std::uint8_t code);

// The code whose glyph this is, so that typed UTF-8 letters reach the program as its codes.
// Plain ASCII maps to itself except for the three replaced characters, which no code shows.
[[nodiscard]] std::optional<std::uint8_t> codeOfGlyph(char32_t glyph);

void appendUtf8(std::string& out, char32_t glyph);

}  // namespace zemparoline::console
