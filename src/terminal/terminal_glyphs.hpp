#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace zemparoline::terminal {

// The bytes that show each screen code on the terminal, indexed by code.
using GlyphBytes = std::array<std::string, 256>;

// Encodes one character in the terminal's character set, or gives nothing when the set lacks it.
using GlyphEncoder = std::function<std::optional<std::string>(char32_t)>;

// Every glyph of the screen's character set in UTF-8.
[[nodiscard]] GlyphBytes utf8GlyphBytes();

// Each glyph as the encoder writes it; where it cannot, or would write a control byte, a plain
// ASCII stand-in takes its place.
[[nodiscard]] GlyphBytes encodedGlyphBytes(const GlyphEncoder& encode);

// The ASCII character closest to a glyph: frame lines as + - |, the Croatian letters without
// their carons, and ? for the rest.
[[nodiscard]] char standInFor(char32_t glyph);

}  // namespace zemparoline::terminal
