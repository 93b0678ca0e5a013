#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "search/level_set.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::search {

// The counting hook of the search: the shipped engines count nothing, at no cost.
struct NoStepCount {
  static constexpr bool kCounts = false;
  constexpr void count() {}
  constexpr void add(std::uint64_t /*steps*/) {}
};

// Counts every admitted candidate step that is evaluated; for tests and the benchmark.
struct StepTally {
  static constexpr bool kCounts = true;
  std::uint64_t steps = 0;
  constexpr void count() { ++steps; }
  constexpr void add(std::uint64_t more) { steps += more; }
};

// An admitted step of a pair, kept from its evaluation for its descent.
template <typename Value>
struct AdmittedStep {
  StepKind kind = StepKind::Sum;
  Value result = 0;
};

// The admitted steps of one pair, kept from their evaluation for the descents, which take the
// same steps in the same order.
template <typename Value>
struct AdmittedSteps {
  std::array<AdmittedStep<Value>, kStepKinds> steps{};
  int count = 0;

  constexpr void add(StepKind kind, Value result) {
    steps[static_cast<std::size_t>(count++)] = AdmittedStep<Value>{kind, result};
  }
  [[nodiscard]] constexpr const AdmittedStep<Value>& operator[](int index) const {
    return steps[static_cast<std::size_t>(index)];
  }
};

// The row of a level's step line: level 1 on the record's first step row, level k on 11 + k.
template <int Level>
[[nodiscard]] constexpr std::int16_t rowOfLevel(std::int16_t firstStepRow) {
  if constexpr (Level == 1) {
    return firstStepRow;
  } else {
    return static_cast<std::int16_t>(11 + Level);
  }
}

// The step line of the pair (a, b): a reversed step prints b first.
template <typename Printer, typename Value>
void printStepOf(Printer& printer, std::int16_t row, StepKind kind, Value a, Value b,
                 Value result) {
  if (isReversed(kind)) {
    printer.printStepLine(row, b, kind, a, result);
  } else {
    printer.printStepLine(row, a, kind, b, result);
  }
}

// The depth-first search over every chain of up to five steps, for either integer width.
//
// Arithmetic gives the width and the wrapping (NarrowArithmetic, WideArithmetic). State is
// the engine's own search record: found, target, current, bestDistance, closest and
// firstStepRow. Printer receives the step lines of a found chain through
// printStepLine(row, first, kind, second, result). Counter sees every evaluated step.
// Everything is decided at compile time, so the loop has no virtual calls and no branches
// on the configuration; nothing is allocated.
template <typename Arithmetic, typename State, typename Printer, typename Counter = NoStepCount>
class ExhaustiveSearch {
 public:
  using Value = typename Arithmetic::Value;
  using Sets = LevelSets<Value>;
  // Holds any distance of a result from the target exactly.
  using Distance =
      std::conditional_t<(sizeof(Value) < sizeof(std::int32_t)), std::int32_t, std::int64_t>;

  // The level-1 set and the record's target and start values must be in place.
  ExhaustiveSearch(State& state, Sets& sets, Printer printer, Counter counter = {})
      : state_(state), sets_(sets), printer_(printer), counter_(counter) {}

  // True when a chain reached the target; its steps are then printed on their rows, level 1
  // last. False when every chain was tried.
  [[nodiscard]] bool run() {
    loadRecord();
    const bool found = searchLevel<1>();
    storeRecord();
    return found;
  }

  // The search of one level whose set is in place, from the record's best distance and closest
  // value, as its caller would run it: for a stretch of the search that another search hands
  // over. True when a chain reached the target; its steps from this level down are printed.
  template <int Level>
  [[nodiscard]] bool searchFrom() {
    loadRecord();
    const bool found = searchLevel<Level>();
    storeRecord();
    return found;
  }

  [[nodiscard]] const Counter& counter() const { return counter_; }

 private:
  using AdmittedStep = search::AdmittedStep<Value>;
  using AdmittedSteps = search::AdmittedSteps<Value>;

  // The fields that every step reads or writes are worked on in the search object, which the
  // compiler can keep in registers, and are written back when the search ends; nothing reads
  // the record in between.
  void loadRecord() {
    target_ = state_.target;
    bestDistance_ = state_.bestDistance;
    closest_ = state_.closest;
  }

  void storeRecord() {
    state_.bestDistance = static_cast<Value>(bestDistance_);
    state_.closest = closest_;
  }

  // Pairs (i, j), i < j, in ascending order of i and then j. Returns right after this level
  // printed its step of a found chain.
  template <int Level>
  [[nodiscard]] bool searchLevel() {
    for (const auto& pair : kPairsInSearchOrder<setSizeOf(Level)>) {
      if (searchPair<Level>(pair)) return true;
    }
    return false;
  }

  // All six candidates of a pair are evaluated before any of its descents.
  template <int Level, typename Pair>
  [[nodiscard]] bool searchPair(const Pair& pair) {
    const auto& set = sets_.template of<Level>();
    const Value a = set.at(pair.first);
    const Value b = set.at(pair.second);
    AdmittedSteps admitted;
    if (evaluateCandidates<Level>(a, b, admitted)) return true;
    if constexpr (Level < kLevels) {
      fillNextSet<Level>(pair);
      for (int step = 0; step < admitted.count; ++step) {
        if (descend<Level>(a, b, admitted[step])) return true;
      }
    }
    return false;
  }

  template <int Level>
  [[nodiscard]] bool evaluateCandidates(Value a, Value b, AdmittedSteps& admitted) {
    return forEachAdmittedStep<Arithmetic>(a, b, [&](StepKind kind, Value result) {
      if constexpr (Level < kLevels) admitted.add(kind, result);
      return evaluateStep<Level>(kind, a, b, result);
    });
  }

  // The hit test and the closest value; the first of equal distances stays. A hit is the
  // distance 0, always below the best distance (which is at least 1 while nothing hit), so
  // the common step, which neither hits nor comes closer, takes a single branch.
  template <int Level>
  [[nodiscard]] bool evaluateStep(StepKind kind, Value a, Value b, Value result) {
    counter_.count();
    state_.current = result;
    // Exact in the wider type: a wrapped 16-bit result can lie more than 32767 away.
    const Distance difference = Distance{result} - target_;
    const Distance distance = difference < 0 ? -difference : difference;
    if (distance >= bestDistance_) [[likely]] {
      return false;
    }
    if (distance == 0) {
      state_.found = 1;
      printStep<Level>(kind, a, b, result);
      return true;
    }
    bestDistance_ = distance;
    closest_ = result;
    return false;
  }

  // Level + 1 gets the numbers at every position but the pair's, in order, and a step's
  // result last. The deeper levels write only the sets below their own, so these positions
  // stay as they are for every descent of the pair and need writing once.
  template <int Level, typename Pair>
  void fillNextSet(const Pair& pair) {
    copyOthersOfPair(sets_.template of<Level>(), sets_.template of<Level + 1>(), pair);
  }

  // When a chain is found below, this level prints the step it went down with.
  template <int Level>
  [[nodiscard]] bool descend(Value a, Value b, AdmittedStep step) {
    auto& next = sets_.template of<Level + 1>();
    constexpr int last = setSizeOf(Level + 1);
    next.at(last) = step.result;
    if (!searchLevel<Level + 1>()) return false;
    printStep<Level>(step.kind, a, b, next.at(last));
    return true;
  }

  template <int Level>
  void printStep(StepKind kind, Value a, Value b, Value result) {
    printStepOf(printer_, rowOfLevel<Level>(state_.firstStepRow), kind, a, b, result);
  }

  State& state_;
  Sets& sets_;
  [[no_unique_address]] Printer printer_;
  [[no_unique_address]] Counter counter_;
  Distance target_ = 0;
  Distance bestDistance_ = 0;
  Value closest_ = 0;
};

}  // namespace zemparoline::search
