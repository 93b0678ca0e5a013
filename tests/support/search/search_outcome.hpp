#pragma once

// What a search leaves behind, recorded for comparing the fast search with the exact
// reference: the found flag, the step lines in the order printed, the record's closest value,
// best distance and last result, and the count of evaluated steps when it was counted.
#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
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

namespace zemparoline::testing {

struct SearchPuzzle {
  std::array<int, 6> numbers{};
  int target = 0;
};

inline std::ostream& operator<<(std::ostream& out, const SearchPuzzle& puzzle) {
  for (const int number : puzzle.numbers) out << number << ' ';
  return out << "to " << puzzle.target;
}

[[nodiscard]] inline long productOf(const std::array<int, 6>& numbers) {
  long product = 1;
  for (const int number : numbers) product *= number;
  return product;
}

// The engine the driver hands the puzzle to.
[[nodiscard]] inline bool goesToNarrowEngine(const std::array<int, 6>& numbers) {
  return productOf(numbers) < 32768;
}

struct PrintedStep {
  int row = 0;
  int first = 0;
  search::StepKind kind = search::StepKind::Sum;
  int second = 0;
  int result = 0;
  friend bool operator==(const PrintedStep&, const PrintedStep&) = default;
};

struct RecordingPrinter {
  std::vector<PrintedStep>* printed;
  void printStepLine(std::int16_t row, std::int32_t first, search::StepKind kind,
                     std::int32_t second, std::int32_t result) {
    printed->push_back(PrintedStep{row, first, kind, second, result});
  }
};

struct SearchOutcome {
  bool found = false;
  // The record's found field, which must agree with found.
  int foundField = 0;
  std::vector<PrintedStep> printed;
  int closest = 0;
  int bestDistance = 0;
  int current = 0;
  // 0 when nothing counted them.
  std::uint64_t steps = 0;
  friend bool operator==(const SearchOutcome&, const SearchOutcome&) = default;
};

// The same outcome as a search that counts nothing leaves it.
[[nodiscard]] inline SearchOutcome uncounted(SearchOutcome outcome) {
  outcome.steps = 0;
  return outcome;
}

inline void PrintTo(const SearchOutcome& outcome, std::ostream* out) {
  *out << (outcome.found ? "found" : "not found") << " (field " << outcome.foundField
       << "), closest " << outcome.closest << " at distance " << outcome.bestDistance
       << ", last result " << outcome.current << ", " << outcome.steps << " steps, printed";
  for (const PrintedStep& step : outcome.printed) {
    *out << " [row " << step.row << ": " << step.first << ' ' << search::operatorText(step.kind)
         << ' ' << step.second << " = " << step.result << ']';
  }
}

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

// The exact reference search, with its steps counted.
template <typename Arithmetic>
[[nodiscard]] SearchOutcome referenceOutcome(const SearchPuzzle& puzzle) {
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
