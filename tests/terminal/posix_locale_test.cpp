#include "terminal/posix_locale.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zemparoline::terminal {
namespace {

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
  EXPECT_EQ(typed[0xA0], "\xA0") << "undefined in the set: as it is";
  EXPECT_EQ(typed[0xFF], "\xFF") << "no character: as it is";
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

// The locales that need no table: their bytes already reach the console as it reads them.
TEST(TypedBytes, NoTableForUtf8OrTheCLocale) {
  const char* const before = std::getenv("LC_ALL");
  const std::optional<std::string> saved =
      before != nullptr ? std::optional<std::string>(before) : std::nullopt;
  for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    ::setenv("LC_ALL", locale, 1);
    EXPECT_FALSE(typedBytesOfLocale().has_value());
  }
  if (saved) {
    ::setenv("LC_ALL", saved->c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace zemparoline::terminal
