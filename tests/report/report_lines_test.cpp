// The pieces of the closing reports: a step line, and the time between two clock readings.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "report/outcome_report.hpp"
#include "report/step_printer.hpp"
#include "search/step_rules.hpp"
#include "support/scripted_platform.hpp"
#include "terminal/screen_text.hpp"

namespace zemparoline::report {
namespace {

TEST(StepLine, PrintsOperandsInFormulaOrderInTheIntegerForm) {
  testing::ScriptedPlatform platform;
  console::Console console(platform);
  console.clearScreen();
  ConsoleStepPrinter printer(console);
  printer.printStepLine(13, 10, search::StepKind::ReversedDifference, 2, 8);
  printer.printStepLine(14, 10, search::StepKind::ReversedQuotient, 2, 5);
  printer.printStepLine(15, 10, search::StepKind::Product, 100, 1000);
  printer.printStepLine(16, 10, search::StepKind::Sum, 20, 30);
  EXPECT_EQ(terminal::rowCodes(console.screen(), 13).substr(0, 10), " 10 - 2 = ");
  EXPECT_EQ(terminal::rowGlyphs(console.screen(), 13), " 10 - 2 = 8");
  EXPECT_EQ(terminal::rowGlyphs(console.screen(), 14), " 10 / 2 = 5");
  EXPECT_EQ(terminal::rowGlyphs(console.screen(), 15), " 10 * 100 = 1000");
  EXPECT_EQ(terminal::rowGlyphs(console.screen(), 16), " 10 + 20 = 30");
  // The line end leaves the cursor at column 1 of the next row.
  EXPECT_EQ(console.screen().row(), 17);
  EXPECT_EQ(console.screen().column(), 1);
}

TEST(ElapsedSeconds, AddsOneDayWhenTheSearchRanAcrossMidnight) {
  EXPECT_FLOAT_EQ(elapsedSeconds(100.0F, 103.5F), 3.5F);
  EXPECT_FLOAT_EQ(elapsedSeconds(100.0F, 100.0F), 0.0F);
  EXPECT_NEAR(elapsedSeconds(86399.9F, 0.1F), 0.2F, 0.01F);
  EXPECT_NEAR(elapsedSeconds(86390.0F, 5.0F), 15.0F, 0.01F);
}

}  // namespace
}  // namespace zemparoline::report
