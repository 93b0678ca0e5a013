/*
 * Draws the title panel on a console backed by a scripted platform and reads the screen back in
 * two ways: as the stored character codes and as the glyphs the user sees. The codes pin the exact
 * columns, since a row is compared at its full 80 columns, while the glyphs show that those codes
 * come out as box lines and Croatian letters.
 */
#include "driver/title_panel.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_rows.hpp"
#include "support/scripted_platform.hpp"
#include "terminal/screen_text.hpp"

namespace zemparoline {
namespace {

class TitlePanelTest : public ::testing::Test {
 protected:
  std::string codes(int row) const { return terminal::rowCodes(console.screen(), row); }
  std::string glyphs(int row) const { return terminal::rowGlyphs(console.screen(), row); }

  testing::ScriptedPlatform platform;
  console::Console console{platform};
};

// The widths add up to a whole row: 20 + 1 + 38 + 1 + 20 = 80, so the result can be compared with
// an untrimmed row of codes.
std::string frameRow(char left, char fill, char right) {
  return std::string(20, ' ') + left + std::string(38, fill) + right + std::string(20, ' ');
}

using testing::repeated;

std::string asCodes(int left, int fill, int right) {
  // Frame codes such as 201 do not fit a signed char, so the value passes through unsigned char to
  // keep its byte.
  const auto code = [](int value) { return static_cast<char>(static_cast<unsigned char>(value)); };
  return frameRow(code(left), code(fill), code(right));
}

TEST_F(TitlePanelTest, ClearsEverythingElseAndDrawsTheFrameWithoutScrolling) {
  // Leftovers everywhere, row 25 included, must go.
  for (int row = 1; row <= 25; ++row) {
    console.setCursor(static_cast<std::int16_t>(row), 1);
    console.writeText(std::string(80, 'x'), console::LineEnd::No);
  }

  TitlePanel(console).draw();

  for (int row = 1; row <= 21; ++row) EXPECT_EQ(codes(row), std::string(80, ' ')) << row;
  EXPECT_EQ(codes(22), asCodes(201, 205, 187));
  EXPECT_EQ(codes(25), asCodes(200, 205, 188));
  EXPECT_EQ(glyphs(22), std::string(20, ' ') + "╔" + repeated("═", 38) + "╗");
  EXPECT_EQ(glyphs(25), std::string(20, ' ') + "╚" + repeated("═", 38) + "╝");
  for (const int row : {23, 24}) {
    // Offsets count from 0 and columns from 1: offset 20 is column 21, the left side of the frame,
    // and offset 59 is column 60, the right side.
    EXPECT_EQ(codes(row).substr(20, 1), "\xBA") << row;
    EXPECT_EQ(codes(row).substr(59, 1), "\xBA") << row;
    EXPECT_EQ(codes(row).substr(0, 20), std::string(20, ' ')) << row;
    EXPECT_EQ(codes(row).substr(60), std::string(20, ' ')) << row;
  }
  EXPECT_EQ(console.screen().cell(23, 21).colour, (console::Colour{7, 0}));
}

TEST_F(TitlePanelTest, TitleStartsAtColumn29AndTheNoticeStaysInsideTheFrame) {
  TitlePanel(console).draw();

  const std::string title = "       Zemparoline, verzija " ZEMPAROLINE_VERSION;
  // The 38 places inside the frame begin at column 22, so the seven leading blanks put the first
  // letter at column 29.
  EXPECT_EQ(codes(23).substr(21, 38), title + std::string(38 - title.size(), ' '));

  // Column 22 stays blank; the notice runs from column 23 to column 59 at the latest.
  const std::string inside = codes(24).substr(21, 38);
  // Index 0 is the blank column, so the index of the last non-blank is also the length of the
  // notice: a last character at index 37 gives 37 characters.
  const std::string notice = inside.substr(1, inside.find_last_not_of(' '));
  EXPECT_EQ(inside[0], ' ');
  ASSERT_FALSE(notice.empty());
  EXPECT_LE(notice.size(), 37U);
  for (const char code : notice) {
    EXPECT_TRUE(code >= 32 && code <= 126) << "stored in 7 bits: " << notice;
  }
  // The cursor must stay right behind the notice; a notice of 37 characters leaves it at column
  // 60, on the frame.
  EXPECT_EQ(console.screen().row(), 24);
  EXPECT_EQ(console.screen().column(), 23 + static_cast<int>(notice.size()));
}

// The stored codes are plain 7-bit characters, so the Croatian letters can only be seen in the
// glyphs.
TEST_F(TitlePanelTest, NoticeShowsCroatianLetters) {
  TitlePanel(console).draw();
  EXPECT_NE(glyphs(24).find("šest"), std::string::npos) << glyphs(24);
  EXPECT_NE(glyphs(24).find("traženi"), std::string::npos) << glyphs(24);
}

}  // namespace
}  // namespace zemparoline
