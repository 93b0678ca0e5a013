/*
 * Writes the closing messages of a run and ends the program. Row 20 is shared: it holds the
 * progress line during the search and the elapsed time afterwards. The closing sequence therefore
 * erases first, then writes the time, then waits for a key.
 */
#include "report/outcome_report.hpp"

#include <string_view>

namespace zemparoline::report {
namespace {

using console::LineEnd;

constexpr std::int16_t kStatusRow = 20;
constexpr std::int16_t kProgressColumn = 32;
constexpr std::int16_t kTimeColumn = 35;
constexpr std::int16_t kRowBelowReport = 19;
constexpr std::int32_t kWaitSeconds = 10;
constexpr float kSecondsPerDay = 86400.0F;

constexpr std::string_view kProgressLine = "Prora~un u toku ...";
// As wide as the progress line.
constexpr std::string_view kProgressErased = "                   ";
// A shorter blank text would leave a tail of the progress line: the time covers only columns 35 to
// 46 of its columns 32 to 50.
static_assert(kProgressErased.size() == kProgressLine.size());

constexpr std::string_view kTimeTemplate = "T =####.## s";
constexpr std::string_view kNoSolution = " Nema to~nog rje{enja !";
constexpr std::string_view kClosestIs = " Najbli`i broj je";
constexpr std::string_view kClosestEnd = "!";

}  // namespace

void showProgressLine(console::Console& console) {
  console.setCursor(kStatusRow, kProgressColumn);
  console.writeText(kProgressLine, LineEnd::No);
}

void eraseProgressLine(console::Console& console) {
  console.setCursor(kStatusRow, kProgressColumn);
  console.writeText(kProgressErased, LineEnd::No);
}

float elapsedSeconds(float startTime, float endTime) {
  const float elapsed = endTime - startTime;
  // A start at 86390 and an end at 5 give -86385, corrected to 15 seconds. Only one midnight can
  // be made good, so a run of a day or more reads too short.
  return elapsed < 0.0F ? elapsed + kSecondsPerDay : elapsed;
}

void writeElapsedTime(console::Console& console, float startTime) {
  console.setCursor(kStatusRow, kTimeColumn);
  const float elapsed = elapsedSeconds(startTime, console.clockSeconds());
  console.writeTemplate(kTimeTemplate, elapsed, LineEnd::Yes);
}

void writeNoSolutionRows(console::Console& console, std::int16_t row, std::int32_t closest) {
  console.setCursor(row, 1);
  console.writeText(kNoSolution, LineEnd::Yes);
  // No cursor call here: the line end above has already moved to the next row.
  console.writeText(kClosestIs, LineEnd::No);
  console.writeNumber(closest, LineEnd::No);
  console.writeText(kClosestEnd, LineEnd::Yes);
}

void waitAndEnd(console::Console& console) {
  console.setCursor(kRowBelowReport, 1);
  console.waitForKey(kWaitSeconds);
  // Drops the keys still waiting, until a poll comes back empty.
  while (!console.pollKey().empty()) {
  }
  console.endProgram();
}

void endWithElapsedTime(console::Console& console, float startTime) {
  eraseProgressLine(console);
  writeElapsedTime(console, startTime);
  waitAndEnd(console);
}

}  // namespace zemparoline::report
