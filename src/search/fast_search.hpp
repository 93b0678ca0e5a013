#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "search/exhaustive_search.hpp"
#include "search/lane_kernels.hpp"
#include "search/level_set.hpp"
#include "search/step_rules.hpp"
#include "search/triple_batch.hpp"

namespace zemparoline::search {

// Passes the counts of a search to a counter that another search owns.
template <typename Counter>
struct CountInto {
  Counter* counter = nullptr;
  constexpr void count() { counter->count(); }
};

// Whether the puzzle in the level-1 set is one the driver accepts for the engine: numbers 1 to
// 10, a target 101 to 1000 and, in 16 bits, a product below 2^15. For these no level above 5
// wraps, and every level-4 set and result is positive, as the vector lanes need.
template <typename Value>
[[nodiscard]] constexpr bool lanesHold(const LevelSet<Value, setSizeOf(1)>& set, Value target) {
  std::int64_t product = 1;
  for (int position = 1; position <= setSizeOf(1); ++position) {
    const Value number = set.at(position);
    if (number < 1 || number > 10) return false;
    product *= number;
  }
  const bool narrow = sizeof(Value) == sizeof(std::int16_t);
  return target >= 101 && target <= 1000 && (!narrow || product < 32768);
}

// The exhaustive search with the same outcome as ExhaustiveSearch, step for step: the same
// found flag, the same step lines in the same order, the same closest value and the same count
// of evaluated steps. Levels 1 to 3 run as there. Each level-3 search gathers the level-4 sets
// of its descents and hands them to the vector kernels, which search them all at once down to
// level 5 and flag each set that has a result strictly inside the window |result - target| <
// bestDistance. A set without one changes nothing (no hit, no closer value), and the window only
// narrows, so the flagged sets alone are searched again, in order, by the exact search, which
// prints a chain found there. A level-3 step whose result lies in the window first settles the
// sets before it.
template <typename Arithmetic, typename State, typename Printer, typename Counter = NoStepCount>
class FastSearch {
 public:
  using Value = typename Arithmetic::Value;
  using Sets = LevelSets<Value>;
  using Batch = TripleBatch<Value>;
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
    bestDistance_ = state_.bestDistance;
    closest_ = state_.closest;
    const bool found = searchLevel<1>();
    storeRecord();
    // The last step of an exhausted search is the last of the last level-4 set's last descent.
    state_.current =
        found ? state_.target
              : lastStepResult(lastSet_.first, lastStepResult(lastSet_.second, lastSet_.third));
    return found;
  }

  [[nodiscard]] const Counter& counter() const { return counter_; }

 private:
  struct LevelFourSet {
    Value first = 0;
    Value second = 0;
    Value third = 0;
  };

  void storeRecord() {
    state_.bestDistance = static_cast<Value>(bestDistance_);
    state_.closest = closest_;
  }

  void loadRecord() {
    bestDistance_ = state_.bestDistance;
    closest_ = state_.closest;
  }

  template <int Level>
  [[nodiscard]] bool searchLevel() {
    if constexpr (Level == 3) batch_.count = 0;
    int index = 0;
    for (const auto& pair : kPairsInSearchOrder<setSizeOf(Level)>) {
      if (searchPair<Level>(index++, pair)) return true;
    }
    if constexpr (Level == 3) {
      return settleBatch();
    } else {
      return false;
    }
  }

  template <int Level, typename Pair>
  [[nodiscard]] bool searchPair(int index, const Pair& pair) {
    const auto& set = sets_.template of<Level>();
    const Value a = set.at(pair.first);
    const Value b = set.at(pair.second);
    AdmittedSteps<Value> admitted;
    const bool hit = forEachAdmittedStep<Arithmetic>(a, b, [&](StepKind kind, Value result) {
      admitted.add(kind, result);
      return evaluateStep<Level>(kind, a, b, result);
    });
    if (hit) return true;
    if constexpr (Level == 3) {
      for (int step = 0; step < admitted.count; ++step) gather(index, pair, admitted[step]);
      return false;
    } else {
      auto& next = sets_.template of<Level + 1>();
      int position = 1;
      for (const int other : pair.others) next.at(position++) = set.at(other);
      constexpr int last = setSizeOf(Level + 1);
      for (int step = 0; step < admitted.count; ++step) {
        next.at(last) = admitted[step].result;
        if (searchLevel<Level + 1>()) {
          printStep<Level>(admitted[step].kind, a, b, next.at(last));
          return true;
        }
      }
      return false;
    }
  }

  // As in the exact search; in the window, the level-4 sets gathered before it come first.
  template <int Level>
  [[nodiscard]] bool evaluateStep(StepKind kind, Value a, Value b, Value result) {
    if (!inWindow(result)) [[likely]] {
      countStep<Level>();
      return false;
    }
    // A chain found there ends the search before this step.
    if constexpr (Level == 3) {
      if (settleBatch()) return true;
    }
    counter_.count();
    if (!inWindow(result)) return false;
    if (result == target_) {
      state_.found = 1;
      printStep<Level>(kind, a, b, result);
      return true;
    }
    bestDistance_ = distanceOf(result);
    closest_ = result;
    return false;
  }

  // A level-3 step counts once the sets gathered before it are settled: a chain found in one
  // of them ends the search before the step.
  template <int Level>
  void countStep() {
    if constexpr (Level == 3 && Counter::kCounts) {
      ++stepsUnsettled_;
    } else {
      counter_.count();
    }
  }

  [[nodiscard]] Distance distanceOf(Value result) const {
    // Exact in the wider type: a wrapped 16-bit result can lie more than 32767 away.
    const Distance difference = Distance{result} - target_;
    return difference < 0 ? -difference : difference;
  }

  [[nodiscard]] bool inWindow(Value result) const { return distanceOf(result) < bestDistance_; }

  template <typename Pair>
  void gather(int pairIndex, const Pair& pair, const AdmittedStep<Value>& step) {
    const auto& set = sets_.level3;
    const auto slot = static_cast<std::size_t>(batch_.count++);
    batch_.first[slot] = set.at(pair.others[0]);
    batch_.second[slot] = set.at(pair.others[1]);
    batch_.third[slot] = step.result;
    batch_.pairIndex[slot] = static_cast<std::uint8_t>(pairIndex);
    batch_.kind[slot] = step.kind;
    batch_.stepsBefore[slot] = static_cast<std::uint8_t>(stepsUnsettled_);
  }

  // The gathered sets in search order: the kernels flag them, the exact search takes the
  // flagged ones. True when one of them reached the target; level 3 has then printed its step.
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
    const auto low = static_cast<Value>(target_ - bestDistance_ + 1);
    const auto high = static_cast<Value>(target_ + bestDistance_ - 1);
    const TripleLanesInput<Value> input{batch_.first.data(),
                                        batch_.second.data(),
                                        batch_.third.data(),
                                        count,
                                        low,
                                        high,
                                        Counter::kCounts ? batch_.steps.data() : nullptr};
    const std::uint64_t flagged = flagger_(input);
    if constexpr (Counter::kCounts) {
      for (int index = 0; index < count; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        if ((flagged >> index & 1U) == 0) {
          counter_.add(batch_.steps[slot]);
        } else if (searchExactly(index)) {
          counter_.add(batch_.stepsBefore[slot]);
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

  [[nodiscard]] LevelFourSet setAt(int index) const {
    const auto slot = static_cast<std::size_t>(index);
    return LevelFourSet{batch_.first[slot], batch_.second[slot], batch_.third[slot]};
  }

  [[nodiscard]] bool searchExactly(int index) {
    const LevelFourSet set = setAt(index);
    sets_.level4.at(1) = set.first;
    sets_.level4.at(2) = set.second;
    sets_.level4.at(3) = set.third;
    storeRecord();
    const bool found = exact_.template searchFrom<4>();
    loadRecord();
    if (!found) return false;
    const auto slot = static_cast<std::size_t>(index);
    const auto& pair = kPairsInSearchOrder<setSizeOf(3)>[batch_.pairIndex[slot]];
    printStep<3>(batch_.kind[slot], sets_.level3.at(pair.first), sets_.level3.at(pair.second),
                 set.third);
    return true;
  }

  [[nodiscard]] static Value lastStepResult(Value a, Value b) {
    Value last = 0;
    (void)forEachAdmittedStep<Arithmetic>(a, b, [&](StepKind /*kind*/, Value result) {
      last = result;
      return false;
    });
    return last;
  }

  template <int Level>
  void printStep(StepKind kind, Value a, Value b, Value result) {
    printStepOf(printer_, rowOfLevel<Level>(state_.firstStepRow), kind, a, b, result);
  }

  State& state_;
  Sets& sets_;
  Batch& batch_;
  TripleFlagger<Value> flagger_;
  [[no_unique_address]] Printer printer_;
  [[no_unique_address]] Counter counter_;
  Exact exact_;
  Distance target_ = 0;
  Distance bestDistance_ = 0;
  Value closest_ = 0;
  LevelFourSet lastSet_;
  int stepsUnsettled_ = 0;
};

}  // namespace zemparoline::search
