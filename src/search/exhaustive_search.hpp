#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "search/level_set.hpp"
#include "search/search_path.hpp"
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
//
// Policy, when given, is a class derived from this search that names itself here and may
// replace the three hooks below (FastSearch does): what happens to each set that reaches level
// 3, what comes before a step at level 1 or 2 that would come closer to the target, and what
// comes after level 1's last pair. They are bound at compile time: without a policy the search
// descends into every set, and the hooks cost nothing.
//
// Each level returns true when the search ends, that is when a chain reached the target; every
// level on the way back then prints the step it went down with, unless a policy has printed
// the whole chain already (chainPrinted_), having found it out of turn in a set put aside.
//
// Everything is decided at compile time, so the loop has no virtual calls and no branches on
// the configuration; nothing is allocated.
template <typename Arithmetic, typename State, typename Printer, typename Counter = NoStepCount,
          typename Policy = void>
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
  ExhaustiveSearch(const ExhaustiveSearch&) = delete;
  ExhaustiveSearch& operator=(const ExhaustiveSearch&) = delete;

  // True when a chain reached the target; its steps are then printed on their rows, level 1
  // last. False when every chain was tried.
  [[nodiscard]] bool run() {
    loadRecord();
    const bool found = searchLevel<1>() || policy().finishSearch();
    storeRecord();
    return found;
  }

  [[nodiscard]] const Counter& counter() const { return counter_; }

 protected:
  // The hooks, as the search runs without a policy; each returns true when the search ends. A
  // set that reaches level 3 (in place in the level-3 set; path holds the steps that led to
  // it) is searched at once.
  [[nodiscard]] bool enterLevelThree(PathToLevelThree /*path*/) { return searchLevel<3>(); }
  // Before a step at level 1 or 2 whose result would come closer than any before: nothing.
  [[nodiscard]] bool beforeCloserStep() { return false; }
  // After level 1's last pair, when no chain was found: nothing.
  [[nodiscard]] bool finishSearch() { return false; }

  // The search of the level whose set is in place, as its caller runs it.
  template <int Level>
  [[nodiscard]] bool searchLevel() {
    for (const auto& pair : kPairsInSearchOrder<setSizeOf(Level)>) {
      if (searchPair<Level>(pair)) return true;
    }
    return false;
  }

  template <int Level>
  void printStep(StepKind kind, Value a, Value b, Value result) {
    printStepOf(printer_, rowOfLevel<Level>(state_.firstStepRow), kind, a, b, result);
  }

  // The steps of levels 2 and 1 that led to the set in place at level 3, printed after a chain
  // found below it, from the level-1 set, which stays as it is for the whole search, and the
  // level-1 step's result. Overwrites the level-2 set.
  void printPathTo(PathToLevelThree path, Value levelOneResult) {
    const auto& firstPair = kPairsInSearchOrder<setSizeOf(1)>[path.levelOne.pairIndex];
    fillNextSet<1>(firstPair);
    sets_.level2.at(setSizeOf(2)) = levelOneResult;
    const auto& secondPair = kPairsInSearchOrder<setSizeOf(2)>[path.levelTwo.pairIndex];
    printStep<2>(path.levelTwo.kind, sets_.level2.at(secondPair.first),
                 sets_.level2.at(secondPair.second), sets_.level3.at(setSizeOf(3)));
    printStep<1>(path.levelOne.kind, sets_.level1.at(firstPair.first),
                 sets_.level1.at(firstPair.second), levelOneResult);
  }

  State& state_;
  Sets& sets_;
  [[no_unique_address]] Printer printer_;
  [[no_unique_address]] Counter counter_;
  Distance target_ = 0;
  Distance bestDistance_ = 0;
  Value closest_ = 0;

 private:
  using AdmittedStep = search::AdmittedStep<Value>;
  using AdmittedSteps = search::AdmittedSteps<Value>;
  static constexpr bool kHasPolicy = !std::is_void_v<Policy>;

  [[nodiscard]] auto& policy() {
    if constexpr (kHasPolicy) {
      return static_cast<Policy&>(*this);
    } else {
      return *this;
    }
  }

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

  // All six candidates of a pair are evaluated before any of its descents. Pairs (i, j), i < j,
  // in ascending order of i and then j.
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
        if (descend<Level>(pair, a, b, admitted[step])) return true;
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
    if constexpr (kHasPolicy && Level < 3) {
      // What the policy put aside before this step comes first, and may end the search or
      // narrow the band.
      if (policy().beforeCloserStep()) return true;
      state_.current = result;
      if (distance >= bestDistance_) return false;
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
  template <int Level, typename Pair>
  [[nodiscard]] bool descend(const Pair& pair, Value a, Value b, AdmittedStep step) {
    auto& next = sets_.template of<Level + 1>();
    constexpr int last = setSizeOf(Level + 1);
    next.at(last) = step.result;
    if (!searchBelow<Level>(pair, step.kind)) return false;
    if (!printedWhole()) printStep<Level>(step.kind, a, b, next.at(last));
    return true;
  }

  [[nodiscard]] bool printedWhole() const {
    if constexpr (kHasPolicy) {
      return chainPrinted_;
    } else {
      return false;
    }
  }

  template <int Level, typename Pair>
  [[nodiscard]] bool searchBelow(const Pair& pair, StepKind kind) {
    if constexpr (kHasPolicy && Level == 1) {
      levelOneStep_ = PathStep{pairIndexOf<Level>(pair), kind};
    }
    if constexpr (kHasPolicy && Level == 2) {
      return policy().enterLevelThree(
          PathToLevelThree{levelOneStep_, PathStep{pairIndexOf<Level>(pair), kind}});
    } else {
      return searchLevel<Level + 1>();
    }
  }

  template <int Level, typename Pair>
  [[nodiscard]] static std::uint8_t pairIndexOf(const Pair& pair) {
    return static_cast<std::uint8_t>(&pair - kPairsInSearchOrder<setSizeOf(Level)>.data());
  }

  // The step of level 1 that the current level-2 set came from, kept for a policy.
  struct NoPathKept {};
  [[no_unique_address]] std::conditional_t<kHasPolicy, PathStep, NoPathKept> levelOneStep_{};

 protected:
  // Set by a policy that printed a found chain whole; never without a policy.
  struct NeverPrinted {};
  [[no_unique_address]] std::conditional_t<kHasPolicy, bool, NeverPrinted> chainPrinted_{};
};

}  // namespace zemparoline::search
