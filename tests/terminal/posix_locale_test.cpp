#include "terminal/posix/posix_locale.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zemparoline::terminal {
namespace {

// U+FFFD in UTF-8: a byte that stands for no character.
const std::string kNoCharacter = "\xEF\xBF\xBD";

// Three letters of Latin-2, and a surrogate where no character can be.
std::optional<char32_t> someLatin2(unsigned char byte) {
  switch (byte) {
    case 0xB9:
      return U'š';
    case 0xE8:
      return U'č';
    case 0xBE:
      return U'ž';
    case 0xFF:
      return char32_t{0xDC80};
    default:
      return std::nullopt;
  }
}

TEST(TypedBytes, HighBytesBecomeTheirCharactersInUtf8) {
  const TypedBytes typed = typedBytesThrough(someLatin2);
  EXPECT_EQ(typed[0xB9], "š");
  EXPECT_EQ(typed[0xE8], "č");
  EXPECT_EQ(typed[0xBE], "ž");
  EXPECT_EQ(typed[0xA0], kNoCharacter) << "undefined in the set";
  EXPECT_EQ(typed[0xFF], kNoCharacter) << "no character";
  EXPECT_EQ(typed['A'], "A");
  EXPECT_EQ(typed[0x1B], "\x1B");
  EXPECT_EQ(typed[0], std::string(1, '\0'));
}

TEST(TypedBytes, BytesBelow128AreNeverTranslated) {
  const TypedBytes typed = typedBytesThrough([](unsigned char) { return U'Ж'; });
  EXPECT_EQ(typed['['], "[");
  EXPECT_EQ(typed[0x7F], "\x7F");
  EXPECT_EQ(typed[0x80], "Ж");
}

TEST(TypedBytes, AppendTranslatesOnlyWithATable) {
  const std::optional<TypedBytes> latin2 = typedBytesThrough(someLatin2);
  std::string out = "5";
  appendTyped(out, "\xB9\x1B[A\xE8", latin2);
  EXPECT_EQ(out, "5š\x1B[Ač");
  out.clear();
  appendTyped(out, "\xC5\xA1\xB9", std::nullopt);
  EXPECT_EQ(out, "\xC5\xA1\xB9");
}

// A UTF-8 locale needs no table: its bytes already reach the console as it reads them. In the C
// locale no byte from 128 on is a character: a letter typed as UTF-8 (č, c4 8d) is two bytes
// that each ring the bell, as a lone byte does, not a letter.
TEST(TypedBytes, NoTableForUtf8NoLettersBeyondAsciiInTheCLocale) {
  const char* const before = std::getenv("LC_ALL");
  const std::optional<std::string> saved =
      before != nullptr ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_FALSE(typedBytesOfLocale().has_value());
  for (const char* locale : {"C", "POSIX"}) {
    SCOPED_TRACE(locale);
    ::setenv("LC_ALL", locale, 1);
    const std::optional<TypedBytes> typed = typedBytesOfLocale();
    ASSERT_TRUE(typed.has_value());
    std::string out;
    appendTyped(out,
                "\xC4\x8D\xE8"
                "5\x1B[A",
                typed);
    EXPECT_EQ(out, kNoCharacter + kNoCharacter + kNoCharacter + "5\x1B[A");
  }
  if (saved) {
    ::setenv("LC_ALL", saved->c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace zemparoline::terminal
