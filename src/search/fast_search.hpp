#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "search/exhaustive_search.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/level_set.hpp"
#include "search/puzzle_input.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::search {

// Passes the counts of a search to a counter that another search owns.
template <typename Counter>
struct CountInto {
  Counter* counter = nullptr;
  constexpr void count() { counter->count(); }
};

// Whether the puzzle in the level-1 set is one the driver accepts for the engine: numbers 1 to
// 10, a target 101 to 1000 and, in 16 bits, a product below 2^15. For these no result before
// level 5 wraps, and every number and result up to level 4 is positive, as the vector lanes
// need.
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

// The exhaustive search with the same outcome as ExhaustiveSearch, step for step: the same
// found flag, the same step lines in the same order, the same closest value, the same last
// result and the same count of evaluated steps.
//
// Levels 1 and 2 run as there. The level-3 sets of their descents are gathered, in search
// order, and handed to the vector kernels, which search them all at once down to level 5 and
// flag each set with a result strictly inside the window |result - target| < bestDistance. A
// set without one changes nothing (no hit, no closer value), and the window only narrows, so
// the flagged sets alone are searched again, in order, by the exact search, which prints a
// chain found there; the steps above it are printed from the path kept with the set. A step at
// level 1 or 2 whose result lies in the window first settles the sets gathered before it.
template <typename Arithmetic, typename State, typename Printer, typename Counter = NoStepCount>
class FastSearch {
 public:
  using Value = typename Arithmetic::Value;
  using Sets = LevelSets<Value>;
  using Batch = LaneBatch<Value>;
  using Exact = ExhaustiveSearch<Arithmetic, State, Printer, CountInto<Counter>>;
  using Distance = typename Exact::Distance;

  // The level-1 set and the record's target and start values must be in place.
  FastSearch(State& state, Sets& sets, Batch& batch, const LaneKernels& kernels, Printer printer,
             Counter counter = {})
      : state_(state),
        sets_(sets),
        batch_(batch),
        flagger_(kernels.flagger<Value>()),
        printer_(printer),
        counter_(counter),
        exact_(state, sets, printer, CountInto<Counter>{&counter_}) {}
  FastSearch(const FastSearch&) = delete;
  FastSearch& operator=(const FastSearch&) = delete;

  // True when a chain reached the target; its steps are then printed on their rows, level 1
  // last. False when every chain was tried.
  [[nodiscard]] bool run() {
    if (!lanesHold(sets_.level1, state_.target)) return exact_.template searchFrom<1>();
    target_ = state_.target;
    loadRecord();
    batch_.count = 0;
    const bool found = searchLevelOne() || settleBatch();
    storeRecord();
    // The last step of an exhausted search is the last one below the last level-3 set.
    state_.current = found ? state_.target : lastResultBelow(lastSet_);
    return found;
  }

  [[nodiscard]] const Counter& counter() const { return counter_; }

 private:
  // How a level's search ends: every chain tried; a chain found whose steps from this level
  // up are still to be printed; a chain found and printed.
  enum class Ending : std::uint8_t { Exhausted, PrintThisStep, Printed };

  using LevelThreeSet = std::array<Value, Batch::kSetSize>;

  void storeRecord() {
    state_.bestDistance = static_cast<Value>(bestDistance_);
    state_.closest = closest_;
  }

  void loadRecord() {
    bestDistance_ = state_.bestDistance;
    closest_ = state_.closest;
  }

  [[nodiscard]] bool searchLevelOne() {
    const auto& set = sets_.level1;
    int index = 0;
    for (const auto& pair : kPairsInSearchOrder<setSizeOf(1)>) {
      const Value a = set.at(pair.first);
      const Value b = set.at(pair.second);
      AdmittedSteps<Value> admitted;
      if (evaluateCandidates<1>(a, b, admitted) != Ending::Exhausted) return true;
      fillNextSet<1>(pair);
      for (int step = 0; step < admitted.count; ++step) {
        levelOneStep_ = PathStep{static_cast<std::uint8_t>(index), admitted[step].kind};
        sets_.level2.at(setSizeOf(2)) = admitted[step].result;
        const Ending below = searchLevelTwo();
        if (below == Ending::PrintThisStep) {
          printStep<1>(admitted[step].kind, a, b, admitted[step].result);
        }
        if (below != Ending::Exhausted) return true;
      }
      ++index;
    }
    return false;
  }

  [[nodiscard]] Ending searchLevelTwo() {
    const auto& set = sets_.level2;
    int index = 0;
    for (const auto& pair : kPairsInSearchOrder<setSizeOf(2)>) {
      const Value a = set.at(pair.first);
      const Value b = set.at(pair.second);
      AdmittedSteps<Value> admitted;
      const Ending evaluated = evaluateCandidates<2>(a, b, admitted);
      if (evaluated != Ending::Exhausted) return evaluated;
      for (int step = 0; step < admitted.count; ++step) {
        gather(pair, PathStep{static_cast<std::uint8_t>(index), admitted[step].kind},
               admitted[step].result);
        if (batch_.count == Batch::kCapacity && settleBatch()) return Ending::Printed;
      }
      ++index;
    }
    return Ending::Exhausted;
  }

  // A hit prints the step here, and the caller the steps above it.
  template <int Level>
  [[nodiscard]] Ending evaluateCandidates(Value a, Value b, AdmittedSteps<Value>& admitted) {
    Ending ending = Ending::Exhausted;
    (void)forEachAdmittedStep<Arithmetic>(a, b, [&](StepKind kind, Value result) {
      admitted.add(kind, result);
      ending = evaluateStep(result);
      if (ending == Ending::PrintThisStep) printStep<Level>(kind, a, b, result);
      return ending != Ending::Exhausted;
    });
    return ending;
  }

  // As in the exact search; in the window, the sets gathered before the step come first.
  [[nodiscard]] Ending evaluateStep(Value result) {
    if (!inWindow(result)) [[likely]] {
      countUnsettled();
      return Ending::Exhausted;
    }
    // A chain found there ends the search before this step.
    if (settleBatch()) return Ending::Printed;
    counter_.count();
    if (!inWindow(result)) return Ending::Exhausted;
    if (result == target_) {
      state_.found = 1;
      return Ending::PrintThisStep;
    }
    bestDistance_ = distanceOf(result);
    closest_ = result;
    return Ending::Exhausted;
  }

  // A step counts once the sets gathered before it are settled: a chain found in one of them
  // ends the search before the step.
  void countUnsettled() {
    if constexpr (Counter::kCounts) {
      ++stepsUnsettled_;
    }
  }

  [[nodiscard]] Distance distanceOf(Value result) const {
    // Exact in the wider type: a wrapped 16-bit result can lie more than 32767 away.
    const Distance difference = Distance{result} - target_;
    return difference < 0 ? -difference : difference;
  }

  [[nodiscard]] bool inWindow(Value result) const { return distanceOf(result) < bestDistance_; }

  // Level + 1 gets the numbers at every position but the pair's, in order; the step's result
  // goes last.
  template <int Level, typename Pair>
  void fillNextSet(const Pair& pair) {
    copyOthersOfPair(sets_.template of<Level>(), sets_.template of<Level + 1>(), pair);
  }

  template <typename Pair>
  void gather(const Pair& pair, PathStep levelTwoStep, Value result) {
    const auto& set = sets_.level2;
    const int slot = batch_.count++;
    int position = 1;
    for (const int other : pair.others) batch_.at(slot, position++) = set.at(other);
    batch_.at(slot, position) = result;
    const auto index = static_cast<std::size_t>(slot);
    batch_.levelOneStep[index] = levelOneStep_;
    batch_.levelTwoStep[index] = levelTwoStep;
    batch_.stepsBefore[index] = static_cast<std::uint16_t>(stepsUnsettled_);
  }

  // The gathered sets in search order: the kernels flag them, the exact search takes the
  // flagged ones. True when one of them reached the target; the whole chain is then printed.
  [[nodiscard]] bool settleBatch() {
    const int count = batch_.count;
    batch_.count = 0;
    if (count > 0 && settleSets(count)) return true;
    if constexpr (Counter::kCounts) {
      counter_.add(static_cast<std::uint64_t>(stepsUnsettled_));
      stepsUnsettled_ = 0;
    }
    return false;
  }

  [[nodiscard]] bool settleSets(int count) {
    lastSet_ = setAt(count - 1);
    // Inclusive bounds of the window; they fit the engine's integers, as the distance is at most
    // the start value 10000.
    const LaneInput<Value> input{batch_.numbers.data(),
                                 Batch::kCapacity,
                                 count,
                                 static_cast<Value>(target_),
                                 static_cast<Value>(target_ - bestDistance_ + 1),
                                 static_cast<Value>(target_ + bestDistance_ - 1),
                                 Counter::kCounts ? batch_.steps.data() : nullptr};
    const std::uint64_t flagged = flagger_(input);
    if constexpr (Counter::kCounts) {
      for (int set = 0; set < count; ++set) {
        const auto index = static_cast<std::size_t>(set);
        if ((flagged >> set & 1U) == 0) {
          counter_.add(batch_.steps[index]);
        } else if (searchExactly(set)) {
          counter_.add(batch_.stepsBefore[index]);
          return true;
        }
      }
    } else {
      for (std::uint64_t rest = flagged; rest != 0; rest &= rest - 1) {
        if (searchExactly(std::countr_zero(rest))) return true;
      }
    }
    return false;
  }

  [[nodiscard]] LevelThreeSet setAt(int set) const {
    LevelThreeSet numbers{};
    for (int position = 1; position <= Batch::kSetSize; ++position) {
      numbers[static_cast<std::size_t>(position - 1)] =
          batch_.numbers[static_cast<std::size_t>((position - 1) * Batch::kCapacity + set)];
    }
    return numbers;
  }

  [[nodiscard]] bool searchExactly(int set) {
    const LevelThreeSet numbers = setAt(set);
    for (int position = 1; position <= Batch::kSetSize; ++position) {
      sets_.level3.at(position) = numbers[static_cast<std::size_t>(position - 1)];
    }
    storeRecord();
    const bool found = exact_.template searchFrom<3>();
    loadRecord();
    if (found) printPathTo(set);
    return found;
  }

  // The steps of levels 2 and 1 that led to the set, from the level-1 set, which stays as it
  // is for the whole search.
  void printPathTo(int set) {
    const auto index = static_cast<std::size_t>(set);
    const PathStep first = batch_.levelOneStep[index];
    const auto& firstPair = kPairsInSearchOrder<setSizeOf(1)>[first.pairIndex];
    const Value a = sets_.level1.at(firstPair.first);
    const Value b = sets_.level1.at(firstPair.second);
    const Value firstResult = resultOf(first.kind, a, b);
    fillNextSet<1>(firstPair);
    sets_.level2.at(setSizeOf(2)) = firstResult;
    const PathStep second = batch_.levelTwoStep[index];
    const auto& secondPair = kPairsInSearchOrder<setSizeOf(2)>[second.pairIndex];
    printStep<2>(second.kind, sets_.level2.at(secondPair.first), sets_.level2.at(secondPair.second),
                 sets_.level3.at(setSizeOf(3)));
    printStep<1>(first.kind, a, b, firstResult);
  }

  // The result of the admitted step of that kind.
  [[nodiscard]] static Value resultOf(StepKind kind, Value a, Value b) {
    Value found = 0;
    (void)forEachAdmittedStep<Arithmetic>(a, b, [&](StepKind admitted, Value result) {
      found = result;
      return admitted == kind;
    });
    return found;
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
    const Value third = lastStepResult(set[2], set[3]);
    const Value fourth = lastStepResult(set[1], third);
    return lastStepResult(set[0], fourth);
  }

  template <int Level>
  void printStep(StepKind kind, Value a, Value b, Value result) {
    printStepOf(printer_, rowOfLevel<Level>(state_.firstStepRow), kind, a, b, result);
  }

  State& state_;
  Sets& sets_;
  Batch& batch_;
  SetFlagger<Value> flagger_;
  [[no_unique_address]] Printer printer_;
  [[no_unique_address]] Counter counter_;
  Exact exact_;
  Distance target_ = 0;
  Distance bestDistance_ = 0;
  Value closest_ = 0;
  PathStep levelOneStep_;
  LevelThreeSet lastSet_{};
  int stepsUnsettled_ = 0;
};

}  // namespace zemparoline::search
