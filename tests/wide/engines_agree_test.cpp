// Where no result leaves 16 bits the two engines must be indistinguishable on screen; where
// the narrow engine wraps, its wrapped values must never change the outcome. Each engine's
// report rows are those of the plain reference (tests/support/search/plain_search.hpp) in its
// width.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "support/engine_run.hpp"
#include "support/search/plain_search.hpp"
#include "support/search/puzzle_outcome.hpp"
#include "terminal/screen_text.hpp"

namespace zemparoline::wide {
namespace {

using search::PuzzleInput;
using testing::Engine;
using testing::puzzleOf;
using testing::runEngine;
using testing::SearchOutcome;
using testing::SearchPuzzle;
using testing::storedRow;

constexpr int kPuzzlesPerSeed = 40;
constexpr int kWidePuzzles = 24;
constexpr int kFirstReportRow = 12;
constexpr int kLastReportRow = 16;

// A number as the console writes it: a sign position, the digits, a blank.
std::string written(int number) {
  return (number < 0 ? "-" : " ") + std::to_string(number < 0 ? -number : number) + " ";
}

// Rows 12 to 16 as stored, without trailing blanks, after the outcome's report.
std::array<std::string, 5> reportRows(const SearchOutcome& outcome) {
  std::array<std::string, 5> rows;
  if (!outcome.found) {
    rows[0] = " Nema to~nog rje{enja !";
    rows[1] = " Najbli`i broj je" + written(outcome.closest) + "!";
  }
  for (const testing::PrintedStep& step : outcome.printed) {
    std::string row =
        written(step.first) + step.operation + written(step.second) + "=" + written(step.result);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.at(static_cast<std::size_t>(step.row - kFirstReportRow)) = row;
  }
  return rows;
}

template <typename Int>
void expectReportOfTheReference(const console::Screen& screen, const SearchPuzzle& puzzle,
                                const char* engine) {
  const std::array<std::string, 5> rows = reportRows(testing::plain::outcomeOf<Int>(puzzle));
  for (int row = kFirstReportRow; row <= kLastReportRow; ++row) {
    EXPECT_EQ(storedRow(screen, row), rows[static_cast<std::size_t>(row - kFirstReportRow)])
        << engine << " engine, row " << row << ": " << puzzle;
  }
}

// Six numbers whose product is below 2^15, as the driver sends them to the narrow engine.
std::array<int, 6> narrowNumbers(std::mt19937& random) {
  for (;;) {
    std::array<int, 6> numbers{};
    long product = 1;
    for (int& number : numbers) {
      number = static_cast<int>(random() % 10) + 1;
      product *= number;
    }
    if (product < 32768) return numbers;
  }
}

class EnginesAgree : public ::testing::TestWithParam<unsigned> {};

TEST_P(EnginesAgree, OnRandomNarrowPuzzles) {
  std::mt19937 random(GetParam());
  int found = 0;
  for (int count = 0; count < kPuzzlesPerSeed; ++count) {
    const std::array<int, 6> numbers = narrowNumbers(random);
    const int target = static_cast<int>(random() % 900) + 101;
    const PuzzleInput puzzle = puzzleOf(numbers, target);
    const console::Screen narrow = runEngine(Engine::Narrow, puzzle);
    const console::Screen wide = runEngine(Engine::Wide, puzzle);
    ASSERT_EQ(terminal::screenDump(narrow), terminal::screenDump(wide))
        << numbers[0] << ' ' << numbers[1] << ' ' << numbers[2] << ' ' << numbers[3] << ' '
        << numbers[4] << ' ' << numbers[5] << " to " << target;
    const SearchPuzzle searched{numbers, target};
    expectReportOfTheReference<std::int16_t>(narrow, searched, "narrow");
    expectReportOfTheReference<std::int32_t>(wide, searched, "wide");
    if (storedRow(narrow, 12) != " Nema to~nog rje{enja !") ++found;
  }
  // Both outcomes occur, so both reports are compared.
  EXPECT_GT(found, 0);
  EXPECT_LT(found, kPuzzlesPerSeed);
}

// The wide engine's own puzzles, whose product is 2^15 or more.
TEST(WideEngine, ReportsAsTheReferenceOnRandomWidePuzzles) {
  std::mt19937 random(33);
  for (int count = 0; count < kWidePuzzles;) {
    SearchPuzzle puzzle;
    for (int& number : puzzle.numbers) number = static_cast<int>(random() % 10) + 1;
    puzzle.target = static_cast<int>(random() % 900) + 101;
    if (testing::goesToNarrowEngine(puzzle.numbers)) continue;
    ++count;
    const console::Screen wide = runEngine(Engine::Wide, puzzleOf(puzzle.numbers, puzzle.target));
    expectReportOfTheReference<std::int32_t>(wide, puzzle, "wide");
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EnginesAgree, ::testing::Range(1U, 9U),
                         [](const ::testing::TestParamInfo<unsigned>& seed) {
                           return "Seed" + std::to_string(seed.param);
                         });

}  // namespace
}  // namespace zemparoline::wide
