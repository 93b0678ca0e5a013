/*
 * Checks how a screen is read back as text: a row as UTF-8 glyphs without trailing blanks, a row
 * as raw codes at full width, and a dump with a line feed after each of the 25 rows.
 */
#include "terminal/screen_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace zemparoline::terminal {
namespace {

void put(console::Screen& screen, std::string_view text) {
  for (const char byte : text) screen.put(static_cast<std::uint8_t>(byte));
}

TEST(ScreenTextTest, DumpShowsGlyphsInUtf8WithoutTrailingBlanks) {
  console::Screen screen;
  screen.setCursor(12, 1);
  put(screen, " Najbli`i broj je 233 !");
  screen.setCursor(22, 21);
  // The bytes are codes 201, 205 and 187, three pieces of the frame.
  put(screen, "\xC9\xCD\xBB");
  EXPECT_EQ(rowGlyphs(screen, 12), " Najbliži broj je 233 !");
  EXPECT_EQ(rowGlyphs(screen, 22), std::string(20, ' ') + "╔═╗");
  EXPECT_EQ(rowCodes(screen, 12).size(), 80u);
  EXPECT_EQ(rowCodes(screen, 12).substr(0, 9), " Najbli`i");

  const std::string dump = screenDump(screen);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
  // A blank row leaves only its line feed, so two in a row stand before the text.
  EXPECT_NE(dump.find("\n\n Najbliži"), std::string::npos);
}

}  // namespace
}  // namespace zemparoline::terminal
