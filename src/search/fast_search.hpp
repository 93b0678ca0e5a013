#pragma once

// The fast search: ExhaustiveSearch with a policy for the sets that reach level 3. Instead of
// descending into each at once, it gathers them, in search order, with the path that led to
// each, and hands a batch at a time to the vector kernels, which search every set of it down
// to level 5 at once and flag each set that may have a result strictly inside the band
// |result - target| < bestDistance. The exact search then takes the flagged sets alone, in
// order, and prints a chain found there with the steps above it from the kept path.
//
// Why it is exact: the same found flag, the same step lines in the same order, the same
// closest value and best distance, the same last result and the same count of evaluated steps
// as ExhaustiveSearch, for every puzzle. It rests on these premises, each with the test that
// checks it:
//
// 1. The lanes run only for the puzzles the driver accepts for the engine (lanesHold below);
//    any other puzzle is searched as by ExhaustiveSearch.
//    FastSearch.PuzzlesOutsideTheDriverRangesSearchExactly (tests/search/fast_search_test.cpp)
// 2. For those puzzles no result of levels 1 to 4 wraps, every number of a level-3 set and
//    every result of levels 3 and 4 is positive, and a wrapped level-5 value lies below -900,
//    outside every band (the first step's distance is below 1000). So the lanes' rules for
//    positive numbers apply, and a wrap changes no flag.
//    NarrowWrap.WrappedValuesAriseOnlyAtLevelFiveAndLieBelowEveryBand,
//    NarrowLanesOn.FlagAsThirtyTwoBitLanesWhereProductsWrap (tests/search/narrow_wrap_test.cpp)
// 3. The kernels flag every set with a result inside the band at level 3, 4 or 5, counting
//    steps or not, and when counting give each set's exact number of steps.
//    LaneFlagsOn.NarrowAndWideSetsInEveryKindOfBand (tests/search/lane_flags_test.cpp)
// 4. A result outside the band changes nothing (no hit, no closer value: the closest value
//    changes only on a strictly smaller distance), and the band only narrows. A batch is
//    flagged with the band at its settling, which is at least as wide as the band each of
//    its sets would meet in order; so an unflagged set changes nothing, and the flagged ones,
//    searched in order, see the band they would have seen.
// 5. A step at level 1 or 2 taken before the sets gathered ahead of it are settled changes
//    nothing when it lies outside the band (premise 4); when it lies inside, those sets are
//    settled first (beforeCloserStep), so every step that changes the record does so in order.
//    A chain found in a set ends the search there: the steps counted after the set was
//    gathered are taken back.
// 6. The last result of an exhausted search is the last step below the last level-3 set
//    (lastResultBelow).
// 4 to 6, and the whole, with and without counting, on every instruction set that runs:
// FastSearch/EveryMultiset.*, FastSearch/SeededRandomPuzzles.* and
// FastSearch.PuzzlesWithKnownOutcomes (tests/search/fast_search_test.cpp), and on random
// puzzles in and outside the driver's ranges, fuzz/fast_search_fuzzer.cpp.
// The work it spares, the batches and the sets searched exactly for known puzzles, is pinned by
// FastSearch.DoesTheKnownWorkForKnownPuzzles: a set flagged needlessly changes no outcome.
//
// The step rules are written four times, each for its use: tryStep (the rules as they stand),
// forEachAdmittedStep (arranged for the search loop; PairSteps.* in
// tests/search/step_rules_test.cpp holds it to tryStep), and in the lanes SetSearch::stepsOf
// (positive numbers) and SetSearch::LastLevelAtTarget (level 5 when the band is the target
// alone), both held to forEachAdmittedStep by premise 3's test.

#include <bit>
#include <cstdint>
#include <type_traits>

#include "search/exhaustive_search.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/level_set.hpp"
#include "search/puzzle_input.hpp"
#include "search/search_path.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::search {

// Whether the puzzle in the level-1 set is one the driver accepts for the engine: numbers 1 to
// 10, a target 101 to 1000 and, in 16 bits, a product below 2^15 (premises 1 and 2 above).
template <typename Value>
[[nodiscard]] constexpr bool lanesHold(const LevelSet<Value, setSizeOf(1)>& set, Value target) {
  std::int64_t product = 1;
  for (int position = 1; position <= setSizeOf(1); ++position) {
    const Value number = set.at(position);
    if (!kNumberRange.holds(number)) return false;
    product *= number;
  }
  const bool narrow = sizeof(Value) == sizeof(std::int16_t);
  return kTargetRange.holds(target) && (!narrow || product < 32768);
}

// A counter for the fast search that counts its work beside the outcome: the batches handed to
// the kernels and the flagged sets that the exact search then takes. It counts no steps, so the
// search runs as the program runs it; for the tests, which pin the work of known puzzles, since
// a set flagged needlessly changes no outcome and costs an exact search. Any other counter leaves
// the work uncounted, at no cost.
struct LaneWorkTally : NoStepCount {
  std::uint64_t batches = 0;
  std::uint64_t setsSearched = 0;
};

template <typename Arithmetic, typename State, typename Printer, typename Counter = NoStepCount>
class FastSearch : public ExhaustiveSearch<Arithmetic, State, Printer, Counter,
                                           FastSearch<Arithmetic, State, Printer, Counter>> {
  using Exact = ExhaustiveSearch<Arithmetic, State, Printer, Counter, FastSearch>;
  // The search calls the hooks below.
  friend Exact;

 public:
  using Value = typename Arithmetic::Value;
  using Sets = typename Exact::Sets;
  using Batch = LaneBatch<Value>;

  // The level-1 set and the record's target and start values must be in place. batch is the
  // engine's buffer for the gathered sets.
  FastSearch(State& state, Sets& sets, Batch& batch, const LaneKernels& kernels, Printer printer,
             Counter counter = {})
      : Exact(state, sets, printer, counter),
        batch_(batch),
        flagger_(kernels.flagger<Value>()),
        lanes_(lanesHold(sets.level1, state.target)) {
    batch_.count = 0;
  }

 private:
  using LevelThreeSet = LevelSet<Value, setSizeOf(3)>;
  static constexpr bool kCountsWork = std::is_same_v<Counter, LaneWorkTally>;

  // The hooks of the search; each returns true when a chain reached the target.
  [[nodiscard]] bool enterLevelThree(PathToLevelThree path) {
    if (!lanes_) return this->template searchLevel<3>();
    gather(path);
    return batch_.count == Batch::kCapacity && settleBatch();
  }

  [[nodiscard]] bool beforeCloserStep() { return settleBatch(); }

  [[nodiscard]] bool finishSearch() {
    if (settleBatch()) return true;
    if (lanes_) this->state_.current = lastResultBelow(lastSet_);
    return false;
  }

  // The set in place at level 3, and the level-1 step's result, last in the level-2 set.
  void gather(PathToLevelThree path) {
    const int slot = batch_.count++;
    const auto index = static_cast<std::size_t>(slot);
    for (int position = 1; position <= Batch::kSetSize; ++position) {
      batch_.at(slot, position) = this->sets_.level3.at(position);
    }
    batch_.path[index] = path;
    batch_.levelOneResult[index] = this->sets_.level2.at(setSizeOf(2));
    if constexpr (Counter::kCounts) batch_.stepsAtGather[index] = this->counter_.steps;
  }

  // The gathered sets in search order: the kernels flag them, the exact search takes the
  // flagged ones. True when one of them reached the target; the chain is then printed whole.
  [[nodiscard]] bool settleBatch() {
    const int count = batch_.count;
    if (count == 0) return false;
    batch_.count = 0;
    if constexpr (kCountsWork) ++this->counter_.batches;
    lastSet_ = setAt(count - 1);
    // A batch can fill up between two descents of a pair, whose level-3 set must stay.
    const LevelThreeSet inPlace = this->sets_.level3;
    if (settleSets(count, flagSets(count))) return true;
    this->sets_.level3 = inPlace;
    return false;
  }

  [[nodiscard]] std::uint64_t flagSets(int count) {
    const auto target = this->target_;
    const auto bestDistance = this->bestDistance_;
    // Inclusive bounds of the band; they fit the engine's integers, as the distance is at
    // most the start value 10000.
    const LaneInput<Value> input{batch_.numbers.data(),
                                 Batch::kCapacity,
                                 count,
                                 static_cast<Value>(target),
                                 static_cast<Value>(target - bestDistance + 1),
                                 static_cast<Value>(target + bestDistance - 1),
                                 Counter::kCounts ? batch_.steps.data() : nullptr};
    return flagger_(input);
  }

  [[nodiscard]] bool settleSets(int count, std::uint64_t flagged) {
    if constexpr (Counter::kCounts) {
      return settleCounting(count, flagged);
    } else {
      for (std::uint64_t rest = flagged; rest != 0; rest &= rest - 1) {
        if (searchSet(std::countr_zero(rest))) return true;
      }
      return false;
    }
  }

  // The unflagged sets count the steps the kernels counted. A chain found in a set ends the
  // search right after it: the count is then what was counted when the set was gathered, the
  // steps of the sets before it and its own.
  [[nodiscard]] bool settleCounting(int count, std::uint64_t flagged) {
    auto& steps = this->counter_.steps;
    std::uint64_t stepsOfSets = 0;
    for (int set = 0; set < count; ++set) {
      const auto index = static_cast<std::size_t>(set);
      if ((flagged >> set & 1U) == 0) {
        stepsOfSets += batch_.steps[index];
        continue;
      }
      const std::uint64_t before = steps;
      const bool found = searchSet(set);
      const std::uint64_t own = steps - before;
      if (found) {
        steps = batch_.stepsAtGather[index] + stepsOfSets + own;
        return true;
      }
      stepsOfSets += own;
      steps = before;
    }
    steps += stepsOfSets;
    return false;
  }

  // The exact search of a gathered set; a chain found there is printed whole, and the levels
  // on the way back print nothing more.
  [[nodiscard]] bool searchSet(int set) {
    if constexpr (kCountsWork) ++this->counter_.setsSearched;
    this->sets_.level3 = setAt(set);
    if (!this->template searchLevel<3>()) return false;
    const auto index = static_cast<std::size_t>(set);
    this->printPathTo(batch_.path[index], batch_.levelOneResult[index]);
    this->chainPrinted_ = true;
    return true;
  }

  [[nodiscard]] LevelThreeSet setAt(int set) const {
    LevelThreeSet numbers;
    for (int position = 1; position <= Batch::kSetSize; ++position) {
      numbers.at(position) = batch_.at(set, position);
    }
    return numbers;
  }

  [[nodiscard]] static Value lastStepResult(Value a, Value b) {
    Value last = 0;
    (void)forEachAdmittedStep<Arithmetic>(a, b, [&](StepKind /*kind*/, Value result) {
      last = result;
      return false;
    });
    return last;
  }

  // The last step below a level-3 set takes the last pair and its last step at each level.
  [[nodiscard]] static Value lastResultBelow(const LevelThreeSet& set) {
    const Value third = lastStepResult(set.at(3), set.at(4));
    const Value fourth = lastStepResult(set.at(2), third);
    return lastStepResult(set.at(1), fourth);
  }

  Batch& batch_;
  SetFlagger<Value> flagger_;
  bool lanes_;
  LevelThreeSet lastSet_;
};

}  // namespace zemparoline::search
