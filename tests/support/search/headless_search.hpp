#pragma once

// Searches without a screen, for the tests, the benchmark and the fuzz targets.
#include <array>
#include <cstddef>
#include <cstdint>

#include "search/exhaustive_search.hpp"
#include "search/fast_search.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/level_set.hpp"
#include "search/puzzle_input.hpp"
#include "search/search_start.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::testing {

// For searches without a screen.
struct NoStepPrinter {
  constexpr void printStepLine(std::int16_t, std::int32_t, search::StepKind, std::int32_t,
                               std::int32_t) {}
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
  const std::array<Value, search::PuzzleInput::kNumbers>& numbers;
  Value target = 0;

  [[nodiscard]] constexpr Value entry(int index) const {
    return index == search::PuzzleInput::kTargetEntry
               ? target
               : numbers[static_cast<std::size_t>(index - 1)];
  }
};

// A fresh record with the engines' start values and the puzzle loaded.
template <typename Value, typename State>
void startHeadless(const std::array<Value, 6>& numbers, Value target, State& state,
                   search::LevelSets<Value>& sets) {
  state = State{};
  search::setStartValues(state);
  search::loadPuzzle(NumbersAndTarget<Value>{numbers, target}, sets, state);
}

// One complete search of a puzzle from the engines' start values, with nothing printed, in the
// exact reference search. State is an engine's search record.
template <typename Arithmetic, typename State, typename Counter = search::NoStepCount>
[[nodiscard]] HeadlessOutcome<typename Arithmetic::Value, Counter> searchHeadless(
    const std::array<typename Arithmetic::Value, 6>& numbers, typename Arithmetic::Value target,
    State& state, search::LevelSets<typename Arithmetic::Value>& sets) {
  startHeadless(numbers, target, state, sets);
  search::ExhaustiveSearch<Arithmetic, State, NoStepPrinter, Counter> search(state, sets,
                                                                             NoStepPrinter{});
  const bool found = search.run();
  return {found, state.closest, search.counter()};
}

// The same with the fast search on the given kernels.
template <typename Arithmetic, typename State, typename Counter = search::NoStepCount>
[[nodiscard]] HeadlessOutcome<typename Arithmetic::Value, Counter> searchHeadlessFast(
    const std::array<typename Arithmetic::Value, 6>& numbers, typename Arithmetic::Value target,
    State& state, search::LevelSets<typename Arithmetic::Value>& sets,
    search::LaneBatch<typename Arithmetic::Value>& batch, const search::LaneKernels& kernels) {
  startHeadless(numbers, target, state, sets);
  search::FastSearch<Arithmetic, State, NoStepPrinter, Counter> search(state, sets, batch, kernels,
                                                                       NoStepPrinter{});
  const bool found = search.run();
  return {found, state.closest, search.counter()};
}

}  // namespace zemparoline::testing
