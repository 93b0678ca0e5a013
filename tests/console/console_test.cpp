/*
 * Checks where written items land on a screen of 80 columns: when one moves whole to the next row,
 * when a full row leaves a wrap pending, and what a line end does in either case. The fixture
 * gives each test a cleared screen in colour 7; the test then places the cursor, writes, and
 * compares rows and cursor, both counted from 1. The text builders are tested last, without a
 * console.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_rows.hpp"
#include "support/scripted_platform.hpp"
#include "terminal/screen_text.hpp"

namespace zemparoline::console {
namespace {

using terminal::rowCodes;

struct Position {
  int row;
  int column;
  friend bool operator==(const Position&, const Position&) = default;
};

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    console.setColour(7);
    console.clearScreen();
  }

  Position cursor() const { return {console.screen().row(), console.screen().column()}; }
  // Trailing blanks are left out here, so " 100 " reads back as " 100"; tests that care about
  // those blanks use rowCodes.
  std::string row(int number) const { return testing::storedRow(console.screen(), number); }

  // Must stay before the console, which is constructed from it: members are built in the order of
  // declaration.
  testing::ScriptedPlatform platform;
  Console console{platform};
};

// With its leading and trailing blanks 100 takes five columns. From column 77 only four are left,
// so all of it goes to row 6; from column 76 it fills the row exactly and leaves the wrap pending.
TEST_F(ConsoleTest, NumberThatDoesNotFitStartsOnTheNextRow) {
  console.setCursor(5, 77);
  console.writeNumber(100, LineEnd::No);
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), " 100");
  EXPECT_EQ(cursor(), (Position{6, 6}));

  console.setCursor(8, 76);
  console.writeNumber(100, LineEnd::No);
  EXPECT_EQ(row(8), std::string(75, ' ') + " 100");
  EXPECT_TRUE(console.screen().pendingWrap());
  EXPECT_EQ(console.cursorRow(), 9);
}

TEST_F(ConsoleTest, TextAfterAPendingWrapMovesDownOnlyOnce) {
  console.setCursor(3, 1);
  console.writeText(std::string(80, '='), LineEnd::No);
  console.writeText("ab", LineEnd::No);
  EXPECT_EQ(row(4), "ab");

  // The line end uses up the pending wrap, so the cursor lands on row 11, not row 12.
  console.setCursor(10, 1);
  console.writeText(std::string(80, '='), LineEnd::Yes);
  EXPECT_EQ(cursor(), (Position{11, 1}));

  // An empty text always fits, even with no room left.
  console.setCursor(14, 75);
  console.writeText("123456", LineEnd::No);
  console.writeText("", LineEnd::No);
  EXPECT_TRUE(console.screen().pendingWrap());
  EXPECT_EQ(cursor(), (Position{14, 80}));
}

TEST_F(ConsoleTest, TextLongerThanARowFromColumnOneContinuesBelow) {
  console.setCursor(2, 1);
  console.writeText(std::string(85, 'x'), LineEnd::No);
  EXPECT_EQ(row(2), std::string(80, 'x'));
  EXPECT_EQ(row(3), "xxxxx");
  EXPECT_EQ(cursor(), (Position{3, 6}));
}

TEST_F(ConsoleTest, CursorRowFollowsThePendingWrapButStaysInTheTextWindow) {
  const std::pair<int, int> rows[] = {{1, 2}, {23, 24}, {24, 24}, {25, 24}};
  for (const auto& [startRow, expected] : rows) {
    console.setCursor(static_cast<std::int16_t>(startRow), 80);
    EXPECT_EQ(console.cursorRow(), startRow);
    console.writeText("x", LineEnd::No);
    EXPECT_EQ(console.cursorRow(), expected) << startRow;
  }
}

TEST_F(ConsoleTest, NumberLineEndComesAfterTheTrailingBlank) {
  console.setCursor(4, 1);
  console.writeNumber(-32768, LineEnd::Yes);
  console.writeNumber(0, LineEnd::No);
  console.writeNumber(2147483647, LineEnd::No);
  EXPECT_EQ(rowCodes(console.screen(), 4).substr(0, 8), "-32768  ");
  EXPECT_EQ(row(5), " 0  2147483647");
  EXPECT_EQ(cursor(), (Position{5, 16}));
}

TEST_F(ConsoleTest, TemplatesIgnoreTheFitRule) {
  console.setCursor(2, 1);
  const std::int16_t entry = 1;
  console.writeTemplate(" #. BROJ  ?   ", {entry}, LineEnd::No);
  EXPECT_EQ(cursor(), (Position{2, 15}));
  EXPECT_EQ(rowCodes(console.screen(), 2).substr(0, 14), " 1. BROJ  ?   ");

  // Six of the twelve characters fit from column 75, so the text splits inside the number's field,
  // where writeNumber would have moved the whole number down.
  console.setCursor(6, 75);
  console.writeTemplate("T =####.## s", 3.5F, LineEnd::Yes);
  EXPECT_EQ(rowCodes(console.screen(), 6).substr(74), "T =   ");
  EXPECT_EQ(row(7), "3.50 s");
  EXPECT_EQ(cursor(), (Position{8, 1}));
}

// Row 25 is outside the scrolled window: the line end on row 24 pushes "top" off row 1 and moves
// "last" to row 23, while row 25 keeps its text.
TEST_F(ConsoleTest, LineEndOnTheBottomRowScrollsTheTextWindowOnly) {
  console.setCursor(25, 21);
  console.writeText("\xC8\xCD\xBC", LineEnd::No);
  console.setCursor(1, 1);
  console.writeText("top", LineEnd::No);
  console.setCursor(24, 1);
  console.writeText("last", LineEnd::Yes);
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(23), "last");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), std::string(20, ' ') + "\xC8\xCD\xBC");
  EXPECT_EQ(cursor(), (Position{24, 1}));
}

TEST_F(ConsoleTest, ClearScreenUsesTheCurrentColourAndHomesTheCursor) {
  console.setCursor(25, 1);
  console.writeText("bottom", LineEnd::No);
  console.setColour(4);
  console.setColour(99);  // ignored
  console.clearScreen();
  EXPECT_EQ(row(25), "");
  EXPECT_EQ(console.screen().cell(25, 80).colour, (Colour{4, 0}));
  EXPECT_EQ(cursor(), (Position{1, 1}));
}

TEST(TextBuildersTest, BuildRunsOfOneCharacter) {
  EXPECT_EQ(blankText(3), "   ");
  EXPECT_EQ(blankText(0), "");
  EXPECT_EQ(repeatText(38, 205), std::string(38, '\xCD'));
  EXPECT_EQ(repeatText(-1, 'x'), "");
  EXPECT_EQ(charText(201), "\xC9");
  EXPECT_EQ(charText(0), std::string(1, '\0'));
}

}  // namespace
}  // namespace zemparoline::console
