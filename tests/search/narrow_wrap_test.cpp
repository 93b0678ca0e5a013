// The narrow engine's 16-bit arithmetic wraps, and the vector lanes wrap with it. For every
// puzzle that goes to that engine a wrapped value arises only at level 5, as a negative number
// below every window, so the wrap changes no flag of the lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "instruction_sets.hpp"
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

// Level k combines at most k + 1 of the given numbers. The window of a level-5 step is at
// least as narrow as after the first step, whose distance is below 1000 (two numbers make at
// most 100, the target is at least 101): its lowest value is above -900.
TEST(NarrowWrap, WrappedValuesAriseOnlyAtLevelFiveAndLieBelowEveryWindow) {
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

using Set = std::vector<int>;

// Calls visit(next) for each set that the set's pairs and admitted steps lead to, in search
// order, in 32 bits.
template <typename Visit>
void forEachNextSet(const Set& set, Visit visit) {
  for (std::size_t i = 0; i < set.size(); ++i) {
    for (std::size_t j = i + 1; j < set.size(); ++j) {
      Set next;
      for (std::size_t k = 0; k < set.size(); ++k) {
        if (k != i && k != j) next.push_back(set[k]);
      }
      next.push_back(0);
      (void)forEachAdmittedStep<WideArithmetic>(set[i], set[j], [&](StepKind, int result) {
        next.back() = result;
        visit(next);
        return false;
      });
    }
  }
}

// The level-3 sets of a puzzle, in search order.
void gatherLevelThreeSets(const Set& set, std::vector<Set>& sets) {
  if (set.size() == 4) {
    sets.push_back(set);
    return;
  }
  forEachNextSet(set, [&](const Set& next) { gatherLevelThreeSets(next, sets); });
}

// The largest result that level 5 makes below the set, in 32 bits.
int largestLevelFiveResult(const Set& set) {
  int largest = 0;
  forEachNextSet(set, [&](const Set& next) {
    largest = std::max(largest, next.size() == 1 ? next[0] : largestLevelFiveResult(next));
  });
  return largest;
}

struct Window {
  int target;
  int bestDistance;
};

struct LaneRun {
  std::uint64_t flags = 0;
  std::vector<std::uint16_t> steps;
};

template <typename Value>
LaneRun runLanes(const LaneKernels& kernels, const std::vector<Set>& sets, std::size_t start,
                 const Window& window) {
  LaneBatch<Value> batch;
  const std::size_t count = std::min<std::size_t>(sets.size() - start, batch.kCapacity);
  for (std::size_t index = 0; index < count; ++index) {
    for (int position = 1; position <= batch.kSetSize; ++position) {
      batch.at(static_cast<int>(index), position) =
          static_cast<Value>(sets[start + index][static_cast<std::size_t>(position - 1)]);
    }
  }
  const LaneInput<Value> input{batch.numbers.data(),
                               batch.kCapacity,
                               static_cast<int>(count),
                               static_cast<Value>(window.target),
                               static_cast<Value>(window.target - window.bestDistance + 1),
                               static_cast<Value>(window.target + window.bestDistance - 1),
                               batch.steps.data()};
  LaneRun run;
  run.flags = kernels.flagger<Value>()(input);
  run.steps.assign(batch.steps.begin(), batch.steps.begin() + static_cast<std::ptrdiff_t>(count));
  return run;
}

using NarrowLanesOn = OnEachInstructionSet;

// The puzzles that wrap most, searched in 16-bit lanes and in 32-bit lanes, where nothing
// wraps: the same flags and the same step counts.
TEST_P(NarrowLanesOn, FlagAsThirtyTwoBitLanesWhereProductsWrap) {
  std::vector<Numbers> puzzles = narrowEnginePuzzles();
  std::sort(puzzles.begin(), puzzles.end(), [](const Numbers& a, const Numbers& b) {
    return largestValues(a)[kAllSix] > largestValues(b)[kAllSix];
  });
  const Window windows[] = {{101, 998}, {232, 1}, {232, 2}, {500, 37}, {1000, 5}, {777, 100}};
  int flagged = 0;
  for (std::size_t puzzle = 0; puzzle < 3; ++puzzle) {
    const Set numbers(puzzles[puzzle].begin(), puzzles[puzzle].end());
    ASSERT_GT(largestLevelFiveResult(numbers), 32767) << "puzzle " << puzzle << " wraps nowhere";
    std::vector<Set> sets;
    gatherLevelThreeSets(numbers, sets);
    for (std::size_t start = 0; start < sets.size(); start += LaneBatch<int>::kCapacity) {
      for (const Window& window : windows) {
        const LaneRun narrow = runLanes<std::int16_t>(kernels(), sets, start, window);
        const LaneRun wide = runLanes<std::int32_t>(kernels(), sets, start, window);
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
