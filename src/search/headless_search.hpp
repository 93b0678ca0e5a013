#pragma once

#include <array>
#include <cstdint>

#include "search/exhaustive_search.hpp"
#include "search/level_set.hpp"
#include "search/step_printer.hpp"

namespace zemparoline::search {

template <typename Value, typename Counter>
struct HeadlessOutcome {
  bool found = false;
  Value closest = 0;
  Counter counter{};
};

// One complete search of a puzzle from the engines' start values, with nothing printed: for
// the benchmark and for checking the search order. State is an engine's search record.
template <typename Arithmetic, typename State, typename Counter = NoStepCount>
[[nodiscard]] HeadlessOutcome<typename Arithmetic::Value, Counter> searchHeadless(
    const std::array<typename Arithmetic::Value, 6>& numbers, typename Arithmetic::Value target,
    State& state, LevelSets<typename Arithmetic::Value>& sets) {
  state = State{};
  state.bestDistance = 10000;
  state.firstStepRow = 12;
  state.target = target;
  for (int position = 1; position <= 6; ++position) {
    sets.level1.at(position) = numbers[static_cast<std::size_t>(position - 1)];
  }
  ExhaustiveSearch<Arithmetic, State, NoStepPrinter, Counter> search(state, sets, NoStepPrinter{});
  const bool found = search.run();
  return {found, state.closest, search.counter()};
}

}  // namespace zemparoline::search
