#include "terminal/terminal_glyphs.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zemparoline::terminal {
namespace {

struct Expected {
  std::uint8_t code;
  const char* bytes;
};

// Plays an encoding that has ASCII only. The empty answer makes the table fall back: code 96 is ž,
// which is not below 0x80, so the entry becomes "z".
std::optional<std::string> asciiOnly(char32_t glyph) {
  if (glyph < 0x80) return std::string(1, static_cast<char>(glyph));
  return std::nullopt;
}

TEST(TerminalGlyphsTest, Utf8ShowsTheCroatianLettersAndTheFrame) {
  const GlyphBytes glyphs = utf8GlyphBytes();
  const Expected cases[] = {{'A', "A"}, {'`', "ž"}, {'{', "š"}, {'~', "č"}, {186, "║"}, {187, "╗"},
                            {188, "╝"}, {200, "╚"}, {201, "╔"}, {205, "═"}, {0, " "},   {1, "☺"}};
  for (const auto& [code, bytes] : cases) EXPECT_EQ(glyphs[code], bytes) << int{code};
}

TEST(TerminalGlyphsTest, AsciiTerminalGetsPlainStandIns) {
  const GlyphBytes glyphs = encodedGlyphBytes(asciiOnly);
  const Expected cases[] = {{'A', "A"}, {'}', "}"}, {'`', "z"}, {'{', "s"}, {'~', "c"}, {186, "|"},
                            {205, "-"}, {187, "+"}, {188, "+"}, {200, "+"}, {201, "+"}, {179, "|"},
                            {196, "-"}, {197, "+"}, {255, " "}, {1, "?"},   {130, "?"}};
  // The code is widened to int so that a failure prints a number and not a character.
  for (const auto& [code, bytes] : cases) EXPECT_EQ(glyphs[code], bytes) << int{code};
}

// A Latin-2 terminal has the three letters but no frame; an encoding that would write a control
// byte is not trusted with the glyph.
TEST(TerminalGlyphsTest, LettersTheLocaleHasAreWrittenInIt) {
  const GlyphBytes glyphs = encodedGlyphBytes([](char32_t glyph) -> std::optional<std::string> {
    switch (glyph) {
      case U'č':
        return "\xE8";
      case U'š':
        return "\xB9";
      case U'ž':
        return "\xBE";
      case U'☺':
        return "\x01";
      default:
        return asciiOnly(glyph);
    }
  });
  const Expected cases[] = {{'~', "\xE8"}, {'{', "\xB9"}, {'`', "\xBE"},
                            {201, "+"},    {186, "|"},    {1, "?"}};
  for (const auto& [code, bytes] : cases) EXPECT_EQ(glyphs[code], bytes) << int{code};
}

}  // namespace
}  // namespace zemparoline::terminal
