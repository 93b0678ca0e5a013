/*
 * Translates between one-byte screen codes, Unicode code points and UTF-8 bytes. One constant
 * table serves both directions: output indexes it by code, while typed input searches it for a
 * glyph. On the input side the key decoder passes the point from decodeUtf8 on to codeOfGlyph.
 * Nothing is kept between calls, so a caller that gets an incomplete character must hold its bytes
 * and try again with more.
 */
#include "console/charset.hpp"

#include <array>

namespace zemparoline::console {
namespace {

// Code 0 shows as a blank; 32 to 126 are ASCII but for 96, 123 and 126.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    // 0x30
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    // 0x50
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    // 0x60
    U'ž', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    // 0x70
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'š', U'|', U'}', U'č', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    // 0x90
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    // 0xA0
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    // 0xC0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    // 0xD0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    // 0xF0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

}  // namespace

char32_t glyphOf(std::uint8_t code) {
  // A std::uint8_t cannot exceed 255, so the 256 entries cover every index without a range check.
  return kGlyphs[code];
}

std::optional<std::uint8_t> codeOfGlyph(char32_t glyph) {
  // Code 0 shares its blank with code 32; a typed blank is 32.
  for (std::size_t code = 1; code < kGlyphs.size(); ++code) {
    if (kGlyphs[code] == glyph) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

void appendUtf8(std::string& out, char32_t glyph) {
  const auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
  const auto point = static_cast<std::uint32_t>(glyph);
  if (point < 0x80) {
    byte(point);
  } else if (point < 0x800) {
    // For ž, U+017E, the upper bits 0x17E >> 6 = 5 give 0xC5 and the lower six bits 0x3E give
    // 0xBE.
    byte(0xC0 | (point >> 6));
    byte(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    byte(0xE0 | (point >> 12));
    byte(0x80 | ((point >> 6) & 0x3F));
    byte(0x80 | (point & 0x3F));
  } else {
    byte(0xF0 | (point >> 18));
    byte(0x80 | ((point >> 12) & 0x3F));
    byte(0x80 | ((point >> 6) & 0x3F));
    byte(0x80 | (point & 0x3F));
  }
}

namespace {

// Lengths and the range of the second byte of each UTF-8 lead byte.
struct Utf8Lead {
  // Counts the lead byte itself.
  std::size_t length;
  std::uint8_t secondLow;
  std::uint8_t secondHigh;
};

std::optional<Utf8Lead> utf8Lead(std::uint8_t lead) {
  // 0xc0 and 0xc1 are left out because they could only start overlong forms of points below 0x80.
  if (lead >= 0xc2 && lead <= 0xdf) return Utf8Lead{2, 0x80, 0xbf};
  if (lead == 0xe0) return Utf8Lead{3, 0xa0, 0xbf};
  // Must come before the 0xe1 to 0xef test, which also matches 0xed; a second byte from 0xa0 up
  // would yield surrogates, starting at U+D800.
  if (lead == 0xed) return Utf8Lead{3, 0x80, 0x9f};
  if (lead >= 0xe1 && lead <= 0xef) return Utf8Lead{3, 0x80, 0xbf};
  if (lead == 0xf0) return Utf8Lead{4, 0x90, 0xbf};
  if (lead >= 0xf1 && lead <= 0xf3) return Utf8Lead{4, 0x80, 0xbf};
  // F4 8F BF BF is U+10FFFF, so a second byte of 0x90 would already pass the end of Unicode.
  if (lead == 0xf4) return Utf8Lead{4, 0x80, 0x8f};
  return std::nullopt;
}

}  // namespace

Utf8Front decodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const std::optional<Utf8Lead> form = utf8Lead(lead);
  if (!form) return Utf8Front{Utf8Front::Kind::Broken, 0, 1};

  const std::uint32_t leadBits = form->length == 2 ? 0x1fU : form->length == 3 ? 0x0fU : 0x07U;
  std::uint32_t point = lead & leadBits;
  for (std::size_t index = 1; index < form->length; ++index) {
    // Tested only after the earlier bytes have passed, so a prefix that is already wrong is
    // reported as broken instead of waiting for more input.
    if (index == bytes.size()) return Utf8Front{Utf8Front::Kind::Incomplete, 0, index};
    const auto next = static_cast<std::uint8_t>(bytes[index]);
    const std::uint8_t low = index == 1 ? form->secondLow : std::uint8_t{0x80};
    const std::uint8_t high = index == 1 ? form->secondHigh : std::uint8_t{0xbf};
    // The offending byte is not counted, as it may start the next character: E2 41 gives length 1
    // and leaves the A. The length is at least 1, so a decoding loop moves on.
    if (next < low || next > high) return Utf8Front{Utf8Front::Kind::Broken, 0, index};
    // C5 BE starts with 5 from the lead; 5 << 6 is 0x140, and adding 0x3E gives 0x17E, ž.
    point = (point << 6) | (next & 0x3fU);
  }
  return Utf8Front{Utf8Front::Kind::Character, static_cast<char32_t>(point), form->length};
}

}  // namespace zemparoline::console
