#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "search/level_set.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::search {

// The counting hook of the search: the shipped engines count nothing, at no cost.
struct NoStepCount {
  constexpr void count() {}
};

// Counts every admitted candidate step that is evaluated; for tests and the benchmark.
struct StepTally {
  std::uint64_t steps = 0;
  constexpr void count() { ++steps; }
};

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

  // The level-1 set and the record's target and start values must be in place.
  ExhaustiveSearch(State& state, Sets& sets, Printer printer, Counter counter = {})
      : state_(state), sets_(sets), printer_(printer), counter_(counter) {}

  // True when a chain reached the target; its steps are then printed on their rows, level 1
  // last. False when every chain was tried.
  [[nodiscard]] bool run() { return searchLevel<1>(); }

  [[nodiscard]] const Counter& counter() const { return counter_; }

 private:
  struct AdmittedStep {
    StepKind kind = StepKind::Sum;
    Value result = 0;
  };

  // The admitted steps of one pair, kept from their evaluation for the descents, which take
  // the same steps in the same order.
  struct AdmittedSteps {
    std::array<AdmittedStep, kStepKinds> steps{};
    int count = 0;

    constexpr void add(StepKind kind, Value result) {
      steps[static_cast<std::size_t>(count++)] = AdmittedStep{kind, result};
    }
  };

  template <int Level>
  [[nodiscard]] std::int16_t rowOf() const {
    if constexpr (Level == 1) {
      return state_.firstStepRow;
    } else {
      return static_cast<std::int16_t>(11 + Level);
    }
  }

  // Pairs (i, j), i < j, in ascending order of i and then j. Returns right after this level
  // printed its step of a found chain.
  template <int Level>
  [[nodiscard]] bool searchLevel() {
    constexpr int size = setSizeOf(Level);
    for (int i = 1; i < size; ++i) {
      for (int j = i + 1; j <= size; ++j) {
        if (searchPair<Level>(i, j)) return true;
      }
    }
    return false;
  }

  // All six candidates of a pair are evaluated before any of its descents.
  template <int Level>
  [[nodiscard]] bool searchPair(int i, int j) {
    const auto& set = sets_.template of<Level>();
    const Value a = set.at(i);
    const Value b = set.at(j);
    AdmittedSteps admitted;
    if (evaluateCandidates<Level>(a, b, admitted)) return true;
    if constexpr (Level < kLevels) {
      for (int step = 0; step < admitted.count; ++step) {
        if (descend<Level>(i, j, admitted.steps[static_cast<std::size_t>(step)])) return true;
      }
    }
    return false;
  }

  template <int Level>
  [[nodiscard]] bool evaluateCandidates(Value a, Value b, AdmittedSteps& admitted) {
    return [&]<std::size_t... Kind>(std::index_sequence<Kind...>) {
      return (evaluateCandidate<Level, static_cast<StepKind>(Kind)>(a, b, admitted) || ...);
    }
    (std::make_index_sequence<kStepKinds>{});
  }

  template <int Level, StepKind Kind>
  [[nodiscard]] bool evaluateCandidate(Value a, Value b, AdmittedSteps& admitted) {
    Value result = 0;
    if (!tryStep<Kind, Arithmetic>(a, b, result)) return false;
    if constexpr (Level < kLevels) admitted.add(Kind, result);
    return evaluateStep<Level>(Kind, a, b, result);
  }

  // The hit test and the closest value; the first of equal distances stays.
  template <int Level>
  [[nodiscard]] bool evaluateStep(StepKind kind, Value a, Value b, Value result) {
    counter_.count();
    state_.current = result;
    if (result == state_.target) {
      state_.found = 1;
      printStep<Level>(kind, a, b, result);
      return true;
    }
    // Exact in 64 bits whatever the width: a wrapped 16-bit result can lie more than 32767
    // away from the target.
    const std::int64_t difference = std::int64_t{result} - std::int64_t{state_.target};
    const std::int64_t distance = difference < 0 ? -difference : difference;
    if (distance < state_.bestDistance) {
      state_.bestDistance = static_cast<Value>(distance);
      state_.closest = result;
    }
    return false;
  }

  // Level + 1 gets the numbers at every position but i and j, in order, and the step's result
  // last. When a chain is found below, this level prints the step it went down with.
  template <int Level>
  [[nodiscard]] bool descend(int i, int j, AdmittedStep step) {
    const auto& set = sets_.template of<Level>();
    auto& next = sets_.template of<Level + 1>();
    constexpr int size = setSizeOf(Level);
    int position = 1;
    for (int from = 1; from <= size; ++from) {
      if (from != i && from != j) next.at(position++) = set.at(from);
    }
    next.at(setSizeOf(Level + 1)) = step.result;
    if (!searchLevel<Level + 1>()) return false;
    printStep<Level>(step.kind, set.at(i), set.at(j), next.at(setSizeOf(Level + 1)));
    return true;
  }

  template <int Level>
  void printStep(StepKind kind, Value a, Value b, Value result) {
    if (isReversed(kind)) {
      printer_.printStepLine(rowOf<Level>(), b, kind, a, result);
    } else {
      printer_.printStepLine(rowOf<Level>(), a, kind, b, result);
    }
  }

  State& state_;
  Sets& sets_;
  Printer printer_;
  Counter counter_;
};

}  // namespace zemparoline::search
