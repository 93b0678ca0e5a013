// The kernels against a plain walk of levels 3 to 5 in the engine's arithmetic: every set with
// a result inside the band is flagged, a set without one seldom, and the steps below each set
// are counted exactly. Bands of every kind: the target alone, a few values, a wide range;
// each with the steps counted and, as the program runs the kernels, without.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "instruction_sets.hpp"
#include "lane_sets.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::search {
namespace {

// Every result of the steps below a set, at levels 3 to 5, in search order.
template <typename Arithmetic>
void gatherResultsBelow(const Set& set, std::vector<int>& results) {
  forEachNextSet<Arithmetic>(set, [&](const Set& next) {
    results.push_back(next.back());
    if (next.size() > 1) gatherResultsBelow<Arithmetic>(next, results);
  });
}

bool anyInBand(const std::vector<int>& results, const Band& band) {
  for (const int result : results) {
    if (std::abs(result - band.target) < band.bestDistance) return true;
  }
  return false;
}

// Seeded puzzles from the driver's ranges for the engine, and every 11th of their level-3 sets.
std::vector<Set> levelThreeSetsOf(bool narrow, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Set> sample;
  for (int puzzles = 0; puzzles < 4;) {
    Set numbers(6);
    long product = 1;
    for (int& number : numbers) {
      number = static_cast<int>(random() % 10) + 1;
      product *= number;
    }
    if ((product < 32768) != narrow) continue;
    ++puzzles;
    std::vector<Set> sets;
    gatherLevelThreeSets(numbers, sets);
    for (std::size_t index = 0; index < sets.size(); index += 11) sample.push_back(sets[index]);
  }
  return sample;
}

struct Tally {
  int inBand = 0;
  int flaggedWithout = 0;
  int without = 0;
};

template <typename Arithmetic>
void expectFlagsAndCounts(const LaneKernels& kernels, const std::vector<Set>& sets,
                          std::mt19937& random, Tally& tally) {
  using Value = typename Arithmetic::Value;
  constexpr auto kBatch = static_cast<std::size_t>(LaneBatch<Value>::kCapacity);
  for (std::size_t start = 0; start < sets.size(); start += kBatch) {
    const std::size_t count = std::min(kBatch, sets.size() - start);
    std::vector<std::vector<int>> results(count);
    for (std::size_t set = 0; set < count; ++set) {
      gatherResultsBelow<Arithmetic>(sets[start + set], results[set]);
    }
    // Targets that some set reaches, one at random and the largest.
    std::vector<int> targets{101 + static_cast<int>(random() % 900), 1000};
    while (targets.size() < 10) {
      const std::vector<int>& someResults = results[random() % count];
      const int reached = someResults[random() % someResults.size()];
      if (reached >= 101 && reached <= 1000) targets.push_back(reached);
    }
    for (const int target : targets) {
      for (const int bestDistance : {1, 2, 7, 150}) {
        const Band band{target, bestDistance};
        const LaneRun counting = runLanes<Value>(kernels, sets, start, band, Counting::Steps);
        const LaneRun shipped = runLanes<Value>(kernels, sets, start, band, Counting::Nothing);
        for (std::size_t set = 0; set < count; ++set) {
          const bool inBand = anyInBand(results[set], band);
          for (const LaneRun* run : {&counting, &shipped}) {
            const bool flagged = (run->flags >> set & 1U) != 0;
            ASSERT_TRUE(flagged || !inBand)
                << "set " << start + set << " not flagged for " << target << " within "
                << bestDistance << (run == &shipped ? ", counting nothing" : ", counting");
            tally.inBand += inBand ? 1 : 0;
            tally.without += inBand ? 0 : 1;
            tally.flaggedWithout += flagged && !inBand ? 1 : 0;
          }
          ASSERT_EQ(counting.steps[set], results[set].size()) << "steps below set " << start + set;
        }
      }
    }
  }
}

using LaneFlagsOn = OnEachInstructionSet;

TEST_P(LaneFlagsOn, NarrowAndWideSetsInEveryKindOfBand) {
  std::mt19937 random(77);
  Tally tally;
  expectFlagsAndCounts<NarrowArithmetic>(kernels(), levelThreeSetsOf(true, 5), random, tally);
  if (HasFatalFailure()) return;
  expectFlagsAndCounts<WideArithmetic>(kernels(), levelThreeSetsOf(false, 6), random, tally);
  if (HasFatalFailure()) return;
  EXPECT_GT(tally.inBand, 1000);
  // A false flag costs an exact search of the set: they must stay rare.
  EXPECT_LT(tally.flaggedWithout * 100, tally.without);
}

// The flags of the first count sets of a full batch of 5 5 5 5, whose product is the target:
// the lanes beyond the count hold sets too, as they hold the sets of an earlier batch in the
// search.
template <typename Value>
std::uint64_t flagsOfFullBatch(const LaneKernels& kernels, int count, Counting counting) {
  LaneBatch<Value> batch;
  batch.numbers.fill(5);
  const LaneInput<Value> input{batch.numbers.data(),
                               batch.kCapacity,
                               count,
                               625,
                               625,
                               625,
                               counting == Counting::Steps ? batch.steps.data() : nullptr};
  return kernels.flagger<Value>()(input);
}

// The fast search takes each flag as a set to search.
TEST_P(LaneFlagsOn, NoLaneBeyondTheCountIsFlagged) {
  for (const int count : {1, 15, 16, 17, 31, 33, 62, 63, 64}) {
    const std::uint64_t expected =
        count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    for (const Counting counting : {Counting::Steps, Counting::Nothing}) {
      EXPECT_EQ(flagsOfFullBatch<std::int16_t>(kernels(), count, counting), expected)
          << count << " narrow sets";
      EXPECT_EQ(flagsOfFullBatch<std::int32_t>(kernels(), count, counting), expected)
          << count << " wide sets";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, LaneFlagsOn, ::testing::ValuesIn(kInstructionSets),
                         InstructionSetName());

}  // namespace
}  // namespace zemparoline::search
