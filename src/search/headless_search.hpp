#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/exhaustive_search.hpp"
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

// One complete search of a puzzle from the engines' start values, with nothing printed: for
// the benchmark and for checking the search order. State is an engine's search record.
template <typename Arithmetic, typename State, typename Counter = NoStepCount>
[[nodiscard]] HeadlessOutcome<typename Arithmetic::Value, Counter> searchHeadless(
    const std::array<typename Arithmetic::Value, 6>& numbers, typename Arithmetic::Value target,
    State& state, LevelSets<typename Arithmetic::Value>& sets) {
  state = State{};
  setStartValues(state);
  loadPuzzle(NumbersAndTarget<typename Arithmetic::Value>{numbers, target}, sets, state);
  ExhaustiveSearch<Arithmetic, State, NoStepPrinter, Counter> search(state, sets, NoStepPrinter{});
  const bool found = search.run();
  return {found, state.closest, search.counter()};
}

}  // namespace zemparoline::search
