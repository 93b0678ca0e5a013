#include "terminal/terminal_glyphs.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "console/charset.hpp"

namespace zemparoline::terminal {

using console::appendUtf8;
using console::glyphOf;
namespace {

struct StandIn {
  char32_t glyph;
  char ascii;
};

// Box drawing of code page 437 (single and double lines), the letters that lose their caron or
// accent and the blank-like glyphs. Anything else without an encoding shows as '?'.
constexpr std::array kStandIns = {
    StandIn{U'─', '-'}, StandIn{U'═', '-'}, StandIn{U'│', '|'},      StandIn{U'║', '|'},
    StandIn{U'č', 'c'}, StandIn{U'š', 's'}, StandIn{U'ž', 'z'},      StandIn{U'Č', 'C'},
    StandIn{U'Š', 'S'}, StandIn{U'Ž', 'Z'}, StandIn{U'\u00A0', ' '},
};

bool isBoxCorner(char32_t glyph) {
  // U+2500 to U+257F: what is not a plain line above is a corner, a tee or a cross.
  return glyph >= U'\u2500' && glyph <= U'\u257F';
}

bool holdsControlByte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
  });
}

}  // namespace

char standInFor(char32_t glyph) {
  if (glyph >= U' ' && glyph < U'\u007F') return static_cast<char>(glyph);
  const auto* const found =
      std::find_if(kStandIns.begin(), kStandIns.end(),
                   [glyph](const StandIn& entry) { return entry.glyph == glyph; });
  if (found != kStandIns.end()) return found->ascii;
  return isBoxCorner(glyph) ? '+' : '?';
}

GlyphBytes utf8GlyphBytes() {
  GlyphBytes table;
  for (std::size_t code = 0; code < table.size(); ++code) {
    appendUtf8(table[code], glyphOf(static_cast<std::uint8_t>(code)));
  }
  return table;
}

GlyphBytes encodedGlyphBytes(const GlyphEncoder& encode) {
  GlyphBytes table;
  for (std::size_t code = 0; code < table.size(); ++code) {
    const char32_t glyph = glyphOf(static_cast<std::uint8_t>(code));
    const std::optional<std::string> bytes = encode(glyph);
    if (bytes && !bytes->empty() && !holdsControlByte(*bytes)) {
      table[code] = *bytes;
    } else {
      table[code] = std::string(1, standInFor(glyph));
    }
  }
  return table;
}

}  // namespace zemparoline::terminal
