/*
 * Drives the in-memory text screen one character at a time and checks where the cursor, the
 * pending wrap and the scrolled rows end up. Most scroll checks start from a screen with one
 * letter per row and read column 1 back as a string, so a single comparison shows which rows
 * moved. The last two tests check the mapping between byte codes and Unicode glyphs in both
 * directions.
 */
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/charset.hpp"
#include "terminal/screen_text.hpp"

namespace zemparoline::console {
namespace {

using terminal::rowCodes;
using terminal::rowGlyphs;

void put(Screen& screen, std::string_view text) {
  // Each byte is one character code, not a piece of UTF-8. The cast keeps codes above 127 from
  // turning negative where char is signed.
  for (const char byte : text) screen.put(static_cast<std::uint8_t>(byte));
}

// Each row numbered by a letter in column 1, so a scroll shows which rows moved.
Screen labelledScreen() {
  Screen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.setCursor(row, 1);
    // Row 1 gets 'A' and row 25 gets 'Y'.
    screen.put(static_cast<std::uint8_t>('A' + row - 1));
  }
  return screen;
}

std::string firstColumn(const Screen& screen) {
  std::string column;
  for (int row = 1; row <= kScreenRows; ++row)
    column += static_cast<char>(screen.cell(row, 1).code);
  return column;
}

TEST(ScreenTest, EightyCharactersLeaveAPendingWrap) {
  Screen screen;
  screen.setCursor(3, 1);
  put(screen, std::string(80, 'x'));
  EXPECT_TRUE(screen.pendingWrap());
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 80);
  EXPECT_EQ(screen.nextCharacterRow(), 4);
  EXPECT_EQ(screen.roomOnRow(), 0);

  // The copy lets the same pending wrap be ended in two ways: by a character here, and by a line
  // end below.
  Screen wrapped = screen;
  wrapped.put('y');
  EXPECT_EQ(wrapped.cell(4, 1).code, 'y');
  EXPECT_EQ(wrapped.row(), 4);
  EXPECT_EQ(wrapped.column(), 2);

  screen.lineEnd();
  EXPECT_FALSE(screen.pendingWrap());
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.column(), 1);
}

TEST(ScreenTest, SetCursorEndsThePendingWrapAndRefusesPositionsOffTheScreen) {
  Screen screen;
  screen.setCursor(5, 80);
  screen.put('x');
  ASSERT_TRUE(screen.pendingWrap());
  // Setting the cursor to the cell it is already on still drops the wrap, so 'y' replaces 'x'
  // instead of landing on row 6.
  EXPECT_TRUE(screen.setCursor(5, 80));
  EXPECT_FALSE(screen.pendingWrap());
  screen.put('y');
  EXPECT_EQ(screen.cell(5, 80).code, 'y');

  // One step past each edge; a refused call must leave the cursor on row 5.
  for (const auto& [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    EXPECT_FALSE(screen.setCursor(row, column)) << row << "," << column;
  }
  EXPECT_EQ(screen.row(), 5);
}

TEST(ScreenTest, LineEndOnRow24ScrollsTheTextWindowAndKeepsRow25) {
  Screen screen = labelledScreen();
  screen.setForeground(3);
  screen.setCursor(24, 10);
  screen.lineEnd();
  // 'A' is gone, rows 1 to 23 hold 'B' to 'X', row 24 is blank and row 25 keeps 'Y'.
  EXPECT_EQ(firstColumn(screen), "BCDEFGHIJKLMNOPQRSTUVWX Y");
  EXPECT_EQ(screen.cell(24, 1).colour.foreground, 3);
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 1);
}

TEST(ScreenTest, LineEndOnRow25ScrollsAndContinuesOnRow24) {
  Screen screen = labelledScreen();
  screen.setCursor(25, 40);
  screen.lineEnd();
  EXPECT_EQ(firstColumn(screen), "BCDEFGHIJKLMNOPQRSTUVWX Y");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 1);
}

TEST(ScreenTest, PendingWrapOnTheBottomRowsWaitsForTheNextCharacter) {
  for (const int row : {24, 25}) {
    Screen screen = labelledScreen();
    screen.setCursor(row, 80);
    screen.put('z');
    // The last cell of the screen may be written without scrolling.
    EXPECT_EQ(firstColumn(screen), "ABCDEFGHIJKLMNOPQRSTUVWXY") << row;
    // From row 24 too the answer is 24, not 25, because the text scrolls up to make room.
    EXPECT_EQ(screen.nextCharacterRow(), 24) << row;
    screen.put('w');
    EXPECT_EQ(firstColumn(screen), "BCDEFGHIJKLMNOPQRSTUVWXwY") << row;
  }
}

TEST(ScreenTest, ClearBlanksEveryRowInTheCurrentColourAndHomesTheCursor) {
  Screen screen = labelledScreen();
  screen.setForeground(7);
  screen.setCursor(25, 80);
  screen.put('x');
  // Differs from the colour just written, so cells left untouched would show.
  screen.setForeground(2);
  screen.clear();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // The inner parentheses keep the macro from splitting its argument at the commas inside the
      // braces.
      ASSERT_EQ(screen.cell(row, column), (Cell{' ', Colour{2, 0}})) << row << "," << column;
    }
  }
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_FALSE(screen.pendingWrap());
}

TEST(CharsetTest, ShowsTheCroatianLettersAndTheFrameCharacters) {
  const std::pair<std::uint8_t, char32_t> shown[] = {
      {96, U'ž'},  {123, U'š'}, {126, U'č'}, {186, U'║'}, {187, U'╗'}, {188, U'╝'},
      {200, U'╚'}, {201, U'╔'}, {205, U'═'}, {'A', U'A'}, {'#', U'#'}, {'}', U'}'}};
  for (const auto& [code, glyph] : shown) EXPECT_EQ(glyphOf(code), glyph) << int{code};
  for (int code = 32; code <= 125; ++code) {
    if (code == 96 || code == 123) continue;
    EXPECT_EQ(glyphOf(static_cast<std::uint8_t>(code)), static_cast<char32_t>(code));
  }
}

TEST(CharsetTest, EveryCodeButZeroHasAGlyphOfItsOwn) {
  for (int code = 1; code <= 255; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    // The round trip also proves the glyphs distinct: two codes sharing one could not both come
    // back.
    EXPECT_EQ(codeOfGlyph(glyphOf(byte)), byte) << code;
  }
  // Code 126 shows 'č', so the tilde has no code.
  EXPECT_EQ(codeOfGlyph(U'~'), std::nullopt);
  EXPECT_EQ(codeOfGlyph(U'€'), std::nullopt);
  // What a broken character decodes to.
  EXPECT_EQ(codeOfGlyph(U'\0'), std::nullopt);
}

}  // namespace
}  // namespace zemparoline::console
