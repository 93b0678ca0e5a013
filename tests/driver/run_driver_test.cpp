#include "driver/run_driver.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/screen_text.hpp"
#include "support/scripted_platform.hpp"

namespace zemparoline {
namespace {

using namespace std::chrono_literals;

std::string repeated(std::string_view glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// Rows 22 to 25 as the user sees them, trailing blanks dropped.
std::array<std::string, 4> titlePanelRows() {
  const std::string margin(20, ' ');
  return {
      margin + "╔" + repeated("═", 38) + "╗", margin + "║       Zemparoline, verzija 2.1       ║",
      margin + "║ Upiši šest brojeva i traženi rezultat║", margin + "╚" + repeated("═", 38) + "╝"};
}

class RunDriverTest : public ::testing::Test {
 protected:
  // Each line is typed and ended with Enter.
  void typeLines(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) platform.type(std::string(line) + "\r");
  }

  void runToTheEnd() {
    try {
      driver.run();
    } catch (const testing::ProgramEnded& end) {
      EXPECT_EQ(end.status, 0);
      return;
    }
  }

  [[nodiscard]] std::string row(int number) const {
    return console::rowGlyphs(console.screen(), number);
  }

  testing::ScriptedPlatform platform;
  console::Console console{platform};
  narrow::NarrowEngine narrowEngine{console};
  wide::WideEngine wideEngine{console};
  RunDriver driver{console, narrowEngine, wideEngine};
};

TEST_F(RunDriverTest, WholeRunPrintsTheFirstChainFound) {
  platform.setClockStep(3500ms);
  typeLines({"3", "7", "2", "9", "1", "4", "347"});
  runToTheEnd();

  const auto panel = titlePanelRows();
  const std::array<std::string, 25> expected = {
      "",
      " 1. BROJ  =     3",
      " 2. BROJ  =     7",
      " 3. BROJ  =     2",
      " 4. BROJ  =     9",
      " 5. BROJ  =     1",
      " 6. BROJ  =     4",
      "",
      " REZULTAT =   347",
      "",
      "",
      " 3 * 9 = 27",
      " 7 * 2 = 14",
      " 14 - 1 = 13",
      " 27 * 13 = 351",
      " 351 - 4 = 347",
      "",
      "",
      "",
      std::string(34, ' ') + "T =   3.50 s",
      "",
      panel[0],
      panel[1],
      panel[2],
      panel[3],
  };
  for (int number = 1; number <= 25; ++number) {
    EXPECT_EQ(row(number), expected.at(static_cast<std::size_t>(number - 1))) << "row " << number;
  }
}

TEST_F(RunDriverTest, WholeRunReportsTheClosestValueWhenNoChainHits) {
  platform.setClockStep(1250ms);
  typeLines({"1", "3", "10", "10", "10", "10", "232"});
  runToTheEnd();

  const auto panel = titlePanelRows();
  const std::array<std::string, 25> expected = {
      "",
      " 1. BROJ  =     1",
      " 2. BROJ  =     3",
      " 3. BROJ  =    10",
      " 4. BROJ  =    10",
      " 5. BROJ  =    10",
      " 6. BROJ  =    10",
      "",
      " REZULTAT =   232",
      "",
      "",
      " Nema točnog rješenja !",
      " Najbliži broj je 233 !",
      "",
      "",
      "",
      "",
      "",
      "",
      std::string(34, ' ') + "T =   1.25 s",
      "",
      panel[0],
      panel[1],
      panel[2],
      panel[3],
  };
  for (int number = 1; number <= 25; ++number) {
    EXPECT_EQ(row(number), expected.at(static_cast<std::size_t>(number - 1))) << "row " << number;
  }
}

// A typed line and the value it is accepted as; 0 where the entry must be asked again.
struct EntryCase {
  std::string_view typed;
  int accepted;
};

std::string numberEcho(int value) {
  std::string digits = std::to_string(value);
  return " 1. BROJ  = " + std::string(5 - digits.size(), ' ') + digits;
}

std::string targetEcho(int value) {
  std::string digits = std::to_string(value);
  return " REZULTAT = " + std::string(5 - digits.size(), ' ') + digits;
}

class NumberEntryTest : public RunDriverTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(NumberEntryTest, KeepsTheWholePartInsideOneToTen) {
  const EntryCase& entry = GetParam();
  platform.type(std::string(entry.typed) + "\r");
  if (entry.accepted == 0) typeLines({"5"});
  typeLines({"10", "10", "10", "1", "1", "101"});
  runToTheEnd();

  EXPECT_EQ(row(2), numberEcho(entry.accepted == 0 ? 5 : entry.accepted));
  EXPECT_EQ(row(3), " 2. BROJ  =    10");
  EXPECT_EQ(row(9), " REZULTAT =   101");
}

INSTANTIATE_TEST_SUITE_P(
    TypedLines, NumberEntryTest,
    ::testing::Values(EntryCase{"7.9", 7}, EntryCase{"10.99", 10}, EntryCase{"1", 1},
                      EntryCase{"1 0", 10}, EntryCase{"1E1", 10}, EntryCase{"1D1", 10},
                      EntryCase{"&HA", 10}, EntryCase{"10abc", 10}, EntryCase{"0.5", 0},
                      EntryCase{"-3", 0}, EntryCase{"11", 0}, EntryCase{"", 0}, EntryCase{"abc", 0},
                      EntryCase{"32768", 0}, EntryCase{"1E10", 0}, EntryCase{"1E400", 0},
                      EntryCase{"&H1FFFFFFFF", 0}, EntryCase{"10%", 10}, EntryCase{"1.5%", 0}));

class TargetEntryTest : public RunDriverTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TargetEntryTest, KeepsTheWholePartInside101To1000) {
  const EntryCase& entry = GetParam();
  typeLines({"10", "10", "10", "10", "1", "1"});
  platform.type(std::string(entry.typed) + "\r");
  if (entry.accepted == 0) typeLines({"105"});
  runToTheEnd();

  EXPECT_EQ(row(9), targetEcho(entry.accepted == 0 ? 105 : entry.accepted));
  EXPECT_EQ(narrowEngine.searchState().target, entry.accepted == 0 ? 105 : entry.accepted);
}

INSTANTIATE_TEST_SUITE_P(TypedLines, TargetEntryTest,
                         ::testing::Values(EntryCase{"101", 101}, EntryCase{"1000.9", 1000},
                                           EntryCase{"100.9", 0}, EntryCase{"1001", 0},
                                           EntryCase{"32768", 0}, EntryCase{"1E400", 0},
                                           EntryCase{"-200", 0}));

TEST_F(RunDriverTest, AsksAgainOnTheSameRowAfterARefusedValueOrLine) {
  // 0 is out of range; "1,2" holds two items, which the line input refuses itself, showing its
  // notice and reading again further down. The entry row stays where the entry began.
  typeLines({"0", "1,2", "5", "10", "10", "10", "1", "1", "101"});
  runToTheEnd();

  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), " 1. BROJ  =     5");
  EXPECT_EQ(row(3), " 2. BROJ  =    10");
  EXPECT_EQ(row(4), " 3. BROJ  =    10");
  EXPECT_EQ(row(5), " 4. BROJ  =    10");
  EXPECT_EQ(row(7), " 6. BROJ  =     1");
  EXPECT_EQ(row(8), "");
  EXPECT_EQ(row(9), " REZULTAT =   101");
}

TEST_F(RunDriverTest, LeavesWhatTheLineInputWroteBelowTheEntryRow) {
  // The refused line on row 7 puts its notice on row 9 and the new typing on row 10; only
  // columns 1 to 30 of each entry row are cleared, so the typing on row 10 stays.
  typeLines({"10", "10", "10", "10", "1", "1,2", "1", "105"});
  runToTheEnd();

  EXPECT_EQ(row(7), " 6. BROJ  =     1");
  EXPECT_EQ(row(9), " REZULTAT =   105");
  EXPECT_EQ(row(10), "1");
}

TEST_F(RunDriverTest, ProductOf2To15GoesToTheWideEngine) {
  typeLines({"8", "8", "1", "8", "8", "8", "128"});
  runToTheEnd();

  // The wide engine keeps its own record, so the narrow one holds only the driver's values.
  const narrow::SearchState& state = narrowEngine.searchState();
  EXPECT_EQ(state.found, 0);
  EXPECT_EQ(state.bestDistance, 10000);
  EXPECT_EQ(state.firstStepRow, 12);
  EXPECT_EQ(state.target, 0);
  EXPECT_NE(row(12), "");
}

TEST_F(RunDriverTest, ProductJustBelow2To15GoesToTheNarrowEngine) {
  typeLines({"10", "10", "9", "9", "4", "1", "101"});
  runToTheEnd();

  const narrow::SearchState& state = narrowEngine.searchState();
  EXPECT_EQ(state.target, 101);
  EXPECT_EQ(state.found, 1);
  EXPECT_NE(row(12), "");
}

}  // namespace
}  // namespace zemparoline
