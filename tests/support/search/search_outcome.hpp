#pragma once

// The program's searches without a screen, recording what they leave behind
// (puzzle_outcome.hpp) to be held to the plain reference (plain_search.hpp).
#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "search/exhaustive_search.hpp"
#include "search/fast_search.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/level_set.hpp"
#include "search/search_record.hpp"
#include "search/step_rules.hpp"
#include "support/search/headless_search.hpp"
#include "support/search/puzzle_outcome.hpp"

namespace zemparoline::testing {

// Records the step lines as the screen shows them.
struct RecordingPrinter {
  std::vector<PrintedStep>* printed;
  void printStepLine(std::int16_t row, std::int32_t first, search::StepKind kind,
                     std::int32_t second, std::int32_t result) {
    printed->push_back(PrintedStep{row, first, search::operatorText(kind).front(), second, result});
  }
};

template <typename Counter>
[[nodiscard]] std::uint64_t stepsOf(const Counter& counter) {
  if constexpr (Counter::kCounts) {
    return counter.steps;
  } else {
    return 0;
  }
}

// Runs a search made by makeSearch(state, sets, printer) from the engines' start values.
template <typename Arithmetic, typename MakeSearchAndRun>
[[nodiscard]] SearchOutcome outcomeOf(const SearchPuzzle& puzzle, MakeSearchAndRun run) {
  using Value = typename Arithmetic::Value;
  std::array<Value, 6> numbers{};
  std::transform(puzzle.numbers.begin(), puzzle.numbers.end(), numbers.begin(),
                 [](int number) { return static_cast<Value>(number); });
  search::SearchRecord<Value> state;
  search::LevelSets<Value> sets;
  startHeadless(numbers, static_cast<Value>(puzzle.target), state, sets);
  SearchOutcome outcome;
  const RecordingPrinter printer{&outcome.printed};
  outcome.steps = run(state, sets, printer, outcome.found);
  outcome.foundField = state.found;
  outcome.closest = state.closest;
  outcome.bestDistance = state.bestDistance;
  outcome.current = state.current;
  return outcome;
}

// The exhaustive search without the lanes, as the benchmark times it, with its steps counted.
template <typename Arithmetic>
[[nodiscard]] SearchOutcome exhaustiveOutcome(const SearchPuzzle& puzzle) {
  return outcomeOf<Arithmetic>(
      puzzle, [](auto& state, auto& sets, RecordingPrinter printer, bool& found) {
        search::ExhaustiveSearch<Arithmetic, std::remove_reference_t<decltype(state)>,
                                 RecordingPrinter, search::StepTally>
            search(state, sets, printer);
        found = search.run();
        return search.counter().steps;
      });
}

// The fast search on the kernels, counting its steps with Counter: StepTally, or NoStepCount
// as the program runs it.
template <typename Arithmetic, typename Counter>
[[nodiscard]] SearchOutcome fastOutcome(const SearchPuzzle& puzzle,
                                        const search::LaneKernels& kernels) {
  return outcomeOf<Arithmetic>(
      puzzle, [&](auto& state, auto& sets, RecordingPrinter printer, bool& found) {
        search::LaneBatch<typename Arithmetic::Value> batch;
        search::FastSearch<Arithmetic, std::remove_reference_t<decltype(state)>, RecordingPrinter,
                           Counter>
            search(state, sets, batch, kernels, printer);
        found = search.run();
        return stepsOf(search.counter());
      });
}

// The kernels of each instruction set that runs here, with its name.
struct RunningKernels {
  search::InstructionSet set;
  const search::LaneKernels* kernels;
};

[[nodiscard]] inline std::vector<RunningKernels> runningKernels() {
  std::vector<RunningKernels> running;
  for (const search::InstructionSet set : search::kInstructionSets) {
    if (const search::LaneKernels* kernels = search::kernelsFor(set)) {
      running.push_back({set, kernels});
    }
  }
  return running;
}

}  // namespace zemparoline::testing
