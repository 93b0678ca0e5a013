/*
 * Runs both engines on fixed puzzles and compares the closing report with the expected rows: the
 * chain or the closest value from row 12 on, the elapsed time on row 20. Most checks read the
 * final screen that the run returns. Where the order of the output matters, they read the screens
 * the scripted platform kept at its clock readings, the first at the start of the search and the
 * second at its end. Rows are compared as stored, so the Croatian letters appear as characters
 * such as ~, { and `.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "support/case_names.hpp"
#include "support/engine_run.hpp"

namespace zemparoline::report {
namespace {

using search::PuzzleInput;
using testing::Engine;
using testing::puzzleOf;
using testing::runEngine;
using testing::storedRow;

using namespace std::chrono_literals;

// Expected where no clock step is set, because the start and end readings are then equal. The text
// begins at column 35.
const std::string kTimeZero = std::string(34, ' ') + "T =   0.00 s";

// The engine is named in the case, not chosen from the numbers, but the puzzles keep to the
// driver's split at 2^15: 1 * 3 * 10^4 = 30000 is narrow, 5 * 6 * 7 * 8 * 9 * 10 = 151200 is wide.
struct ReportCase {
  const char* name;
  Engine engine;
  std::array<int, 6> numbers;
  int target;
  // Six numbers allow at most five steps, one to a row. Shorter reports are filled up with empty
  // strings, which are checked too, so a stray line below the report fails the test.
  std::array<std::string, 5> rows12To16;
};

class EngineReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(EngineReport, PrintsTheFirstChainOrTheClosestValue) {
  const ReportCase& report = GetParam();
  const console::Screen screen = runEngine(report.engine, puzzleOf(report.numbers, report.target));
  for (int row = 12; row <= 16; ++row) {
    EXPECT_EQ(storedRow(screen, row), report.rows12To16[static_cast<std::size_t>(row - 12)])
        << "row " << row;
  }
  // The progress line has given way to the time; nothing else was written.
  EXPECT_EQ(storedRow(screen, 20), kTimeZero);
  for (const int row : {1, 11, 17, 18, 19, 21, 25}) EXPECT_EQ(storedRow(screen, row), "") << row;
  // Row 20 is written last, yet the cursor must end above it, at the start of row 19, whichever
  // engine ran and whether or not it found a chain.
  EXPECT_EQ(screen.row(), 19);
  EXPECT_EQ(screen.column(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, EngineReport,
    ::testing::Values(
        ReportCase{
            "FiveStepsWithReversedDifferences",
            Engine::Narrow,
            {3, 7, 2, 9, 1, 4},
            347,
            {" 3 * 9 = 27", " 7 * 2 = 14", " 14 - 1 = 13", " 27 * 13 = 351", " 351 - 4 = 347"}},
        ReportCase{"AStepWhoseResultIsNotUsed",
                   Engine::Narrow,
                   {1, 1, 1, 1, 10, 10},
                   102,
                   {" 1 + 1 = 2", " 1 + 1 = 2", " 10 * 10 = 100", " 2 + 100 = 102", ""}},
        ReportCase{
            "TheFirstChainNotTheShortest",
            Engine::Narrow,
            {10, 10, 10, 10, 1, 1},
            105,
            {" 10 + 10 = 20", " 10 * 20 = 200", " 10 + 200 = 210", " 1 + 1 = 2", " 210 / 2 = 105"}},
        // 233 and 231 are both one away; 233 comes first. Wrapped products never show.
        ReportCase{"NarrowTieKeepsTheFirst",
                   Engine::Narrow,
                   {1, 3, 10, 10, 10, 10},
                   232,
                   {" Nema to~nog rje{enja !", " Najbli`i broj je 233 !", "", "", ""}},
        ReportCase{"NarrowHeaviestSearch",
                   Engine::Narrow,
                   {2, 2, 4, 4, 8, 8},
                   103,
                   {" Nema to~nog rje{enja !", " Najbli`i broj je 104 !", "", "", ""}},
        ReportCase{"WideFourStepsWhereTwoWouldDo",
                   Engine::Wide,
                   {10, 10, 10, 10, 10, 10},
                   1000,
                   {" 10 + 10 = 20", " 10 * 10 = 100", " 10 + 20 = 30", " 10 * 100 = 1000", ""}},
        ReportCase{
            "WideFiveSteps",
            Engine::Wide,
            {5, 6, 7, 8, 9, 10},
            500,
            {" 5 + 6 = 11", " 7 + 8 = 15", " 9 + 11 = 20", " 10 + 15 = 25", " 20 * 25 = 500"}},
        // 105 and 103 are one away; 105 comes first. 10^6 is evaluated and stays unseen.
        ReportCase{"WideTieKeepsTheFirst",
                   Engine::Wide,
                   {10, 10, 10, 10, 10, 10},
                   104,
                   {" Nema to~nog rje{enja !", " Najbli`i broj je 105 !", "", "", ""}}),
    [](const ::testing::TestParamInfo<ReportCase>& caseInfo) {
      // The name becomes part of the test name, so it may hold only letters, digits and
      // underscores and must differ from case to case.
      return std::string(caseInfo.param.name);
    });

// A puzzle without a solution, where the engines differ: the narrow one writes its two message
// rows and then reads the clock, the wide one reads the clock first, so its rows are still blank
// at that moment.
struct OrderCase {
  Engine engine;
  std::array<int, 6> numbers;
  int target;
  // Rows 12 and 13 when the clock is read for the elapsed time.
  std::string row12AtEnd;
  std::string row13AtEnd;
};

class ReportOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReportOrder, ReadsTheClockAtStartAndAfterTheMessagesOrBeforeThem) {
  const OrderCase& order = GetParam();
  testing::ScriptedPlatform platform;
  const console::Screen screen =
      runEngine(order.engine, puzzleOf(order.numbers, order.target), platform);
  const std::vector<console::Screen>& readings = platform.screensAtClockReadings();
  // One reading starts the measurement and one ends it. A fatal check is needed here because both
  // elements are indexed below.
  ASSERT_EQ(readings.size(), 2U);

  const console::Screen& atStart = readings[0];
  // The progress text begins at column 32 and must already be visible when the measurement starts.
  EXPECT_EQ(storedRow(atStart, 20), std::string(31, ' ') + "Prora~un u toku ...");
  EXPECT_EQ(storedRow(atStart, 12), "");

  const console::Screen& atEnd = readings[1];
  EXPECT_EQ(storedRow(atEnd, 20), "") << "the progress line is erased before the clock is read";
  EXPECT_EQ(storedRow(atEnd, 12), order.row12AtEnd);
  EXPECT_EQ(storedRow(atEnd, 13), order.row13AtEnd);

  // Once the run has ended the order no longer shows: both engines leave the same message and time
  // rows.
  EXPECT_EQ(storedRow(screen, 12), " Nema to~nog rje{enja !");
  EXPECT_EQ(storedRow(screen, 20), kTimeZero);
}

INSTANTIATE_TEST_SUITE_P(
    NoSolution, ReportOrder,
    ::testing::Values(OrderCase{Engine::Narrow,
                                {1, 3, 10, 10, 10, 10},
                                232,
                                " Nema to~nog rje{enja !",
                                " Najbli`i broj je 233 !"},
                      OrderCase{Engine::Wide, {10, 10, 10, 10, 10, 10}, 104, "", ""}),
    [](const ::testing::TestParamInfo<OrderCase>& order) {
      // The engine alone makes the name, so a second case for the same engine would clash with the
      // first.
      return engineName(order.param.engine);
    });

// The chain has four steps on rows 12 to 15; finding its first and last rows at the second reading
// shows that the printing came before the measurement ended.
TEST(ReportOrder, FoundChainIsOnScreenBeforeTheTimeIsTaken) {
  testing::ScriptedPlatform platform;
  runEngine(Engine::Narrow, puzzleOf({1, 1, 1, 1, 10, 10}, 102), platform);
  const std::vector<console::Screen>& readings = platform.screensAtClockReadings();
  ASSERT_EQ(readings.size(), 2U);
  EXPECT_EQ(storedRow(readings[1], 12), " 1 + 1 = 2");
  EXPECT_EQ(storedRow(readings[1], 15), " 2 + 100 = 102");
}

// The clock moves on by the step before each reading, so the first reading is the start plus one
// step and the elapsed time is exactly one step.
struct TimeCase {
  Engine engine;
  console::TimeOfDay start;
  std::chrono::milliseconds clockStep;
  std::string row20;
};

class ElapsedTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ElapsedTime, IsWrittenInTheTimeTemplateOnRow20) {
  const TimeCase& time = GetParam();
  testing::ScriptedPlatform platform;
  platform.setTimeOfDay(time.start);
  platform.setClockStep(time.clockStep);
  // One found chain and one report without a chain, in each engine.
  for (const int target : {102, 1000}) {
    // Both runs share one platform whose time of day is set only once, before the loop, so the
    // second run goes on from the time the first one reached.
    const console::Screen screen =
        runEngine(time.engine, puzzleOf({1, 1, 1, 1, 10, 10}, target), platform);
    EXPECT_EQ(storedRow(screen, 20), std::string(34, ' ') + time.row20) << "target " << target;
  }
}

// The last case reads 23:59:57 and then 00:00:04. The plain difference is 4 - 86397 = -86393
// seconds, and adding the 86400 seconds of a day gives 7.
INSTANTIATE_TEST_SUITE_P(
    Clock, ElapsedTime,
    ::testing::Values(TimeCase{Engine::Narrow, {12, 0, 0, 0}, 3500ms, "T =   3.50 s"},
                      TimeCase{Engine::Wide, {12, 0, 0, 0}, 3500ms, "T =   3.50 s"},
                      // Readings at 23:59:59.90 and 00:00:00.00: a tenth, not minus a day.
                      TimeCase{Engine::Narrow, {23, 59, 59, 80}, 100ms, "T =   0.10 s"},
                      TimeCase{Engine::Wide, {23, 59, 59, 80}, 100ms, "T =   0.10 s"},
                      TimeCase{Engine::Narrow, {23, 59, 50, 0}, 7000ms, "T =   7.00 s"}),
    [](const ::testing::TestParamInfo<TimeCase>& time) {
      // Start and step are part of the name because the engine alone would not tell the narrow
      // cases apart.
      const console::TimeOfDay& start = time.param.start;
      return engineName(time.param.engine) + "_From_" +
             testing::nameOfNumbers(
                 std::array{start.hours, start.minutes, start.seconds, start.hundredths}) +
             "_Step_" + std::to_string(time.param.clockStep.count()) + "ms";
    });

}  // namespace
}  // namespace zemparoline::report
