// The narrow engine's 16-bit arithmetic wraps, and the vector lanes wrap with it. For every
// puzzle that goes to that engine a wrapped value arises only at level 5, as a negative number
// below every band, so the wrap changes no flag of the lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "instruction_sets.hpp"
#include "lane_sets.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::search {
namespace {

using Numbers = std::array<int, 6>;
constexpr unsigned kAllSix = (1U << 6) - 1;

// The largest value that any chain of steps can make from the numbers of each subset (bit k
// for the number at k): a sum or a product of the largest values of a split, since a
// difference or a quotient of positive numbers is at most the larger of them.
std::array<long, 64> largestValues(const Numbers& numbers) {
  std::array<long, 64> largest{};
  for (unsigned subset = 1; subset <= kAllSix; ++subset) {
    if ((subset & (subset - 1)) == 0) {
      largest[subset] = numbers[static_cast<std::size_t>(__builtin_ctz(subset))];
      continue;
    }
    for (unsigned part = (subset - 1) & subset; part != 0; part = (part - 1) & subset) {
      const long a = largest[part];
      const long b = largest[subset & ~part];
      largest[subset] = std::max({largest[subset], a + b, a * b});
    }
  }
  return largest;
}

// Every multiset of six numbers from 1 to 10 whose product is below 2^15.
std::vector<Numbers> narrowEnginePuzzles() {
  std::vector<Numbers> puzzles;
  Numbers numbers{};
  auto fill = [&](auto& self, std::size_t position, int smallest, long product) -> void {
    if (position == numbers.size()) {
      if (product < 32768) puzzles.push_back(numbers);
      return;
    }
    for (int number = smallest; number <= 10; ++number) {
      numbers[position] = number;
      self(self, position + 1, number, product * number);
    }
  };
  fill(fill, 0, 1, 1);
  return puzzles;
}

// Level k combines at most k + 1 of the given numbers. The band of a level-5 step is at
// least as narrow as after the first step, whose distance is below 1000 (two numbers make at
// most 100, the target is at least 101): its lowest value is above -900.
TEST(NarrowWrap, WrappedValuesAriseOnlyAtLevelFiveAndLieBelowEveryBand) {
  int wrapping = 0;
  for (const Numbers& numbers : narrowEnginePuzzles()) {
    const std::array<long, 64> largest = largestValues(numbers);
    for (unsigned subset = 1; subset < kAllSix; ++subset) {
      ASSERT_LE(largest[subset], 32767) << "a level-4 result wraps";
    }
    const long levelFive = largest[kAllSix];
    if (levelFive > 32767) {
      ++wrapping;
      // Wrapped, it is levelFive - 65536: below -900 when levelFive < 64636.
      EXPECT_LT(levelFive - 65536, -900);
    }
  }
  // The claim is not vacuous: some of these puzzles do wrap.
  EXPECT_GT(wrapping, 0);
}

using NarrowLanesOn = OnEachInstructionSet;

// The puzzles that wrap most, searched in 16-bit lanes and in 32-bit lanes, where nothing
// wraps: the same flags and the same step counts.
TEST_P(NarrowLanesOn, FlagAsThirtyTwoBitLanesWhereProductsWrap) {
  std::vector<Numbers> puzzles = narrowEnginePuzzles();
  std::sort(puzzles.begin(), puzzles.end(), [](const Numbers& a, const Numbers& b) {
    return largestValues(a)[kAllSix] > largestValues(b)[kAllSix];
  });
  const Band bands[] = {{101, 998}, {232, 1}, {232, 2}, {500, 37}, {1000, 5}, {777, 100}};
  int flagged = 0;
  for (std::size_t puzzle = 0; puzzle < 3; ++puzzle) {
    const Set numbers(puzzles[puzzle].begin(), puzzles[puzzle].end());
    ASSERT_GT(largestLevelFiveResult(numbers), 32767) << "puzzle " << puzzle << " wraps nowhere";
    std::vector<Set> sets;
    gatherLevelThreeSets(numbers, sets);
    for (std::size_t start = 0; start < sets.size(); start += LaneBatch<int>::kCapacity) {
      for (const Band& band : bands) {
        const LaneRun narrow = runLanes<std::int16_t>(kernels(), sets, start, band);
        const LaneRun wide = runLanes<std::int32_t>(kernels(), sets, start, band);
        ASSERT_EQ(narrow.flags, wide.flags) << "sets from " << start << " of puzzle " << puzzle;
        ASSERT_EQ(narrow.steps, wide.steps) << "sets from " << start << " of puzzle " << puzzle;
        flagged += __builtin_popcountll(narrow.flags);
      }
    }
  }
  EXPECT_GT(flagged, 0);
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, NarrowLanesOn, ::testing::ValuesIn(kInstructionSets),
                         InstructionSetName());

}  // namespace
}  // namespace zemparoline::search
