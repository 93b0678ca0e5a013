#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/exhaustive_search.hpp"
#include "search/fast_search.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/level_set.hpp"
#include "search/search_start.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::search {

// For searches without a screen.
struct NoStepPrinter {
  constexpr void printStepLine(std::int16_t, std::int32_t, StepKind, std::int32_t, std::int32_t) {}
};

template <typename Value, typename Counter>
struct HeadlessOutcome {
  bool found = false;
  Value closest = 0;
  Counter counter{};
};

// A puzzle's seven entries, given as its six numbers and its target.
template <typename Value>
struct NumbersAndTarget {
  const std::array<Value, PuzzleInput::kNumbers>& numbers;
  Value target = 0;

  [[nodiscard]] constexpr Value entry(int index) const {
    return index == PuzzleInput::kTargetEntry ? target
                                              : numbers[static_cast<std::size_t>(index - 1)];
  }
};

// A fresh record with the engines' start values and the puzzle loaded.
template <typename Value, typename State>
void startHeadless(const std::array<Value, 6>& numbers, Value target, State& state,
                   LevelSets<Value>& sets) {
  state = State{};
  setStartValues(state);
  loadPuzzle(NumbersAndTarget<Value>{numbers, target}, sets, state);
}

// One complete search of a puzzle from the engines' start values, with nothing printed: for
// the benchmark and for checking the search order. State is an engine's search record.
template <typename Arithmetic, typename State, typename Counter = NoStepCount>
[[nodiscard]] HeadlessOutcome<typename Arithmetic::Value, Counter> searchHeadless(
    const std::array<typename Arithmetic::Value, 6>& numbers, typename Arithmetic::Value target,
    State& state, LevelSets<typename Arithmetic::Value>& sets) {
  startHeadless(numbers, target, state, sets);
  ExhaustiveSearch<Arithmetic, State, NoStepPrinter, Counter> search(state, sets, NoStepPrinter{});
  const bool found = search.run();
  return {found, state.closest, search.counter()};
}

// The same with the fast search on the given kernels.
template <typename Arithmetic, typename State, typename Counter = NoStepCount>
[[nodiscard]] HeadlessOutcome<typename Arithmetic::Value, Counter> searchHeadlessFast(
    const std::array<typename Arithmetic::Value, 6>& numbers, typename Arithmetic::Value target,
    State& state, LevelSets<typename Arithmetic::Value>& sets,
    LaneBatch<typename Arithmetic::Value>& batch, const LaneKernels& kernels) {
  startHeadless(numbers, target, state, sets);
  FastSearch<Arithmetic, State, NoStepPrinter, Counter> search(state, sets, batch, kernels,
                                                               NoStepPrinter{});
  const bool found = search.run();
  return {found, state.closest, search.counter()};
}

}  // namespace zemparoline::search
