#pragma once

// Level-3 sets of real puzzles for the tests of the vector kernels, and a run of a kernel.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/step_rules.hpp"
#include "support/search/plain_search.hpp"

namespace zemparoline::search {

using Set = std::vector<int>;

// Calls visit(next) for each set that the set's pairs and admitted steps lead to, in search
// order, in the arithmetic's width (32 bits by default), by the plain reference's step rules.
template <typename Arithmetic = WideArithmetic, typename Visit>
void forEachNextSet(const Set& set, Visit visit) {
  for (std::size_t i = 0; i < set.size(); ++i) {
    for (std::size_t j = i + 1; j < set.size(); ++j) {
      Set next;
      for (std::size_t k = 0; k < set.size(); ++k) {
        if (k != i && k != j) next.push_back(set[k]);
      }
      next.push_back(0);
      using Value = typename Arithmetic::Value;
      const auto a = static_cast<Value>(set[i]);
      const auto b = static_cast<Value>(set[j]);
      for (const testing::plain::Step step : testing::plain::kTrialOrder) {
        Value result = 0;
        if (!testing::plain::admits(step, a, b, result)) continue;
        next.back() = result;
        visit(next);
      }
    }
  }
}

// The level-3 sets of a puzzle, in search order.
inline void gatherLevelThreeSets(const Set& set, std::vector<Set>& sets) {
  if (set.size() == 4) {
    sets.push_back(set);
    return;
  }
  forEachNextSet(set, [&](const Set& next) { gatherLevelThreeSets(next, sets); });
}

// The largest result that level 5 makes below the set, in 32 bits.
inline int largestLevelFiveResult(const Set& set) {
  int largest = 0;
  forEachNextSet(set, [&](const Set& next) {
    largest = std::max(largest, next.size() == 1 ? next[0] : largestLevelFiveResult(next));
  });
  return largest;
}

struct Band {
  int target;
  int bestDistance;
};

struct LaneRun {
  std::uint64_t flags = 0;
  std::vector<std::uint16_t> steps;
};

// Whether a kernel is given somewhere to put the steps it counts; the program gives none.
enum class Counting : std::uint8_t { Steps, Nothing };

// The kernels on the sets from start on, as many as a batch holds. Counting nothing, the run's
// steps are empty.
template <typename Value>
LaneRun runLanes(const LaneKernels& kernels, const std::vector<Set>& sets, std::size_t start,
                 const Band& band, Counting counting = Counting::Steps) {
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
                               static_cast<Value>(band.target),
                               static_cast<Value>(band.target - band.bestDistance + 1),
                               static_cast<Value>(band.target + band.bestDistance - 1),
                               counting == Counting::Steps ? batch.steps.data() : nullptr};
  LaneRun run;
  run.flags = kernels.flagger<Value>()(input);
  if (counting == Counting::Steps) {
    run.steps.assign(batch.steps.begin(), batch.steps.begin() + static_cast<std::ptrdiff_t>(count));
  }
  return run;
}

}  // namespace zemparoline::search
