#include "driver/run_driver.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/case_names.hpp"
#include "support/screen_rows.hpp"
#include "support/scripted_platform.hpp"
#include "terminal/screen_text.hpp"

namespace zemparoline {
namespace {

using namespace std::chrono_literals;

using testing::repeated;

// Rows 22 to 25 as the user sees them, trailing blanks dropped.
std::array<std::string, 4> titlePanelRows() {
  const std::string margin(20, ' ');
  return {
      margin + "╔" + repeated("═", 38) + "╗", margin + "║       Zemparoline, verzija 2.1       ║",
      margin + "║ Upiši šest brojeva i traženi rezultat║", margin + "╚" + repeated("═", 38) + "╝"};
}

// An accepted entry as it stays on its row: the label, then the value right-aligned in five
// columns.
std::string entryRow(std::string_view label, int value) {
  const std::string digits = std::to_string(value);
  return std::string(label) + std::string(5 - digits.size(), ' ') + digits;
}

std::string numberLabel(int position) {
  return " " + std::to_string(position) + ". BROJ  = ";
}

constexpr std::string_view kTargetLabel = " REZULTAT = ";

// The 25 rows at the end of a whole run, numbered from 1, trailing blanks dropped: the six
// numbers on rows 2 to 7, the target on row 9 and the title panel on rows 22 to 25; every
// other row is blank until a test fills it in.
class ExpectedScreen {
 public:
  ExpectedScreen(const std::array<int, 6>& numbers, int target) {
    for (int position = 1; position <= 6; ++position) {
      at(position + 1) = entryRow(numberLabel(position), numbers.at(index(position)));
    }
    at(9) = entryRow(kTargetLabel, target);
    int number = 22;
    for (const std::string& text : titlePanelRows()) at(number++) = text;
  }

  // The same screen with `texts` on the rows from `first` on.
  [[nodiscard]] ExpectedScreen withRows(int first,
                                        std::initializer_list<std::string_view> texts) const {
    ExpectedScreen filled = *this;
    int number = first;
    for (const std::string_view text : texts) filled.at(number++) = std::string(text);
    return filled;
  }

  [[nodiscard]] const std::string& row(int number) const { return rows_.at(index(number)); }

 private:
  static std::size_t index(int number) { return static_cast<std::size_t>(number - 1); }
  std::string& at(int number) { return rows_.at(index(number)); }

  std::array<std::string, 25> rows_{};
};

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
    ADD_FAILURE() << "the run came back without ending the program";
  }

  void expectScreen(const ExpectedScreen& expected) const {
    for (int number = 1; number <= 25; ++number) {
      EXPECT_EQ(row(number), expected.row(number)) << "row " << number;
    }
  }

  [[nodiscard]] std::string row(int number) const {
    return terminal::rowGlyphs(console.screen(), number);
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

  const std::string timeRow = std::string(34, ' ') + "T =   3.50 s";
  expectScreen(ExpectedScreen({3, 7, 2, 9, 1, 4}, 347)
                   .withRows(12, {" 3 * 9 = 27", " 7 * 2 = 14", " 14 - 1 = 13", " 27 * 13 = 351",
                                  " 351 - 4 = 347"})
                   .withRows(20, {timeRow}));
}

TEST_F(RunDriverTest, WholeRunReportsTheClosestValueWhenNoChainHits) {
  platform.setClockStep(1250ms);
  typeLines({"1", "3", "10", "10", "10", "10", "232"});
  runToTheEnd();

  const std::string timeRow = std::string(34, ' ') + "T =   1.25 s";
  expectScreen(ExpectedScreen({1, 3, 10, 10, 10, 10}, 232)
                   .withRows(12, {" Nema točnog rješenja !", " Najbliži broj je 233 !"})
                   .withRows(20, {timeRow}));
}

// A typed line and the value it is accepted as; 0 where the entry must be asked again.
struct EntryCase {
  std::string_view typed;
  int accepted;
};

std::string typedName(const ::testing::TestParamInfo<EntryCase>& entry) {
  return "Text_" + testing::nameOfText(entry.param.typed);
}

class NumberEntryTest : public RunDriverTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(NumberEntryTest, KeepsTheWholePartInsideOneToTen) {
  const EntryCase& entry = GetParam();
  platform.type(std::string(entry.typed) + "\r");
  if (entry.accepted == 0) typeLines({"5"});
  typeLines({"10", "10", "10", "1", "1", "101"});
  runToTheEnd();

  EXPECT_EQ(row(2), entryRow(numberLabel(1), entry.accepted == 0 ? 5 : entry.accepted));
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
                      EntryCase{"&H1FFFFFFFF", 0}, EntryCase{"10%", 10}, EntryCase{"1.5%", 0}),
    typedName);

class TargetEntryTest : public RunDriverTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TargetEntryTest, KeepsTheWholePartInside101To1000) {
  const EntryCase& entry = GetParam();
  typeLines({"10", "10", "10", "10", "1", "1"});
  platform.type(std::string(entry.typed) + "\r");
  if (entry.accepted == 0) typeLines({"105"});
  runToTheEnd();

  EXPECT_EQ(row(9), entryRow(kTargetLabel, entry.accepted == 0 ? 105 : entry.accepted));
}

INSTANTIATE_TEST_SUITE_P(TypedLines, TargetEntryTest,
                         ::testing::Values(EntryCase{"101", 101}, EntryCase{"1000.9", 1000},
                                           EntryCase{"100.9", 0}, EntryCase{"1001", 0},
                                           EntryCase{"32768", 0}, EntryCase{"1E400", 0},
                                           EntryCase{"-200", 0}),
                         typedName);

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

// The engines tell themselves apart on screen by the order of their no-solution report: the
// wide one takes the time before it writes the message rows, the narrow one after.
std::string row12WhenTheTimeWasTaken(const testing::ScriptedPlatform& platform) {
  const auto& screens = platform.screensAtClockReadings();
  return screens.empty() ? "no reading" : terminal::rowGlyphs(screens.back(), 12);
}

TEST_F(RunDriverTest, ProductOf2To15GoesToTheWideEngine) {
  typeLines({"8", "8", "1", "8", "8", "8", "101"});
  runToTheEnd();

  EXPECT_EQ(row12WhenTheTimeWasTaken(platform), "");
  EXPECT_EQ(row(12), " Nema točnog rješenja !");
  EXPECT_EQ(row(13), " Najbliži broj je 104 !");
}

TEST_F(RunDriverTest, ProductJustBelow2To15GoesToTheNarrowEngine) {
  typeLines({"10", "10", "9", "9", "4", "1", "254"});
  runToTheEnd();

  EXPECT_EQ(row12WhenTheTimeWasTaken(platform), " Nema točnog rješenja !");
  EXPECT_EQ(row(13), " Najbliži broj je 253 !");
}

}  // namespace
}  // namespace zemparoline
