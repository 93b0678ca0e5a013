// Where no result leaves 16 bits the two engines must be indistinguishable on screen; where
// the narrow engine wraps, its wrapped values must never change the outcome.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "support/engine_run.hpp"
#include "terminal/screen_text.hpp"

namespace zemparoline::wide {
namespace {

using search::PuzzleInput;
using testing::Engine;
using testing::puzzleOf;
using testing::runEngine;
using testing::storedRow;

constexpr int kPuzzlesPerSeed = 40;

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
    if (storedRow(narrow, 12) != " Nema to~nog rje{enja !") ++found;
  }
  // Both outcomes occur, so both reports are compared.
  EXPECT_GT(found, 0);
  EXPECT_LT(found, kPuzzlesPerSeed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EnginesAgree, ::testing::Range(1U, 9U),
                         [](const ::testing::TestParamInfo<unsigned>& seed) {
                           return "Seed" + std::to_string(seed.param);
                         });

}  // namespace
}  // namespace zemparoline::wide
