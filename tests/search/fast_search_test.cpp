// The fast search against the exact reference, on the kernels of each instruction set that
// runs here: the same found flag, the same step lines in the same order, the same closest
// value, the same last result and the same count of evaluated steps.
#include "search/fast_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "instruction_sets.hpp"
#include "search/exhaustive_search.hpp"
#include "search/headless_search.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/level_set.hpp"
#include "search/search_record.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::search {
namespace {

#if defined(ZEMPAROLINE_SANITIZED_BUILD)
// Ten to fifty times slower: a seeded share of the puzzles.
constexpr int kEveryNthMultiset = 16;
constexpr int kRandomPuzzles = 40;
#else
constexpr int kEveryNthMultiset = 1;
constexpr int kRandomPuzzles = 600;
#endif

using Numbers = std::array<int, 6>;

struct Puzzle {
  Numbers numbers{};
  int target = 0;
};

std::ostream& operator<<(std::ostream& out, const Puzzle& puzzle) {
  for (const int number : puzzle.numbers) out << number << ' ';
  return out << "to " << puzzle.target;
}

struct PrintedStep {
  int row = 0;
  int first = 0;
  StepKind kind = StepKind::Sum;
  int second = 0;
  int result = 0;
  friend bool operator==(const PrintedStep&, const PrintedStep&) = default;
};

struct RecordingPrinter {
  std::vector<PrintedStep>* printed;
  void printStepLine(std::int16_t row, std::int32_t first, StepKind kind, std::int32_t second,
                     std::int32_t result) {
    printed->push_back(PrintedStep{row, first, kind, second, result});
  }
};

struct Outcome {
  bool found = false;
  std::vector<PrintedStep> printed;
  int closest = 0;
  int bestDistance = 0;
  int current = 0;
  std::uint64_t steps = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << (outcome.found ? "found" : "not found") << ", closest " << outcome.closest
       << " at distance " << outcome.bestDistance << ", last result " << outcome.current << ", "
       << outcome.steps << " steps, printed";
  for (const PrintedStep& step : outcome.printed) {
    *out << " [row " << step.row << ": " << step.first << ' ' << operatorText(step.kind) << ' '
         << step.second << " = " << step.result << ']';
  }
}

// Runs Search (the reference or the fast search) from the engines' start values.
template <typename Arithmetic, typename Run>
Outcome outcomeOf(const Puzzle& puzzle, Run run) {
  using Value = typename Arithmetic::Value;
  std::array<Value, 6> numbers{};
  std::transform(puzzle.numbers.begin(), puzzle.numbers.end(), numbers.begin(),
                 [](int number) { return static_cast<Value>(number); });
  SearchRecord<Value> state;
  LevelSets<Value> sets;
  startHeadless(numbers, static_cast<Value>(puzzle.target), state, sets);
  Outcome outcome;
  const RecordingPrinter printer{&outcome.printed};
  const auto [found, steps] = run(state, sets, printer);
  outcome.found = found;
  outcome.steps = steps;
  outcome.closest = state.closest;
  outcome.bestDistance = state.bestDistance;
  outcome.current = state.current;
  EXPECT_EQ(state.found, found ? 1 : 0) << puzzle;
  return outcome;
}

struct RunResult {
  bool found;
  std::uint64_t steps;
};

template <typename Arithmetic>
Outcome referenceOutcome(const Puzzle& puzzle) {
  return outcomeOf<Arithmetic>(puzzle, [](auto& state, auto& sets, RecordingPrinter printer) {
    ExhaustiveSearch<Arithmetic, std::remove_reference_t<decltype(state)>, RecordingPrinter,
                     StepTally>
        search(state, sets, printer);
    const bool found = search.run();
    return RunResult{found, search.counter().steps};
  });
}

template <typename Arithmetic>
Outcome fastOutcome(const Puzzle& puzzle, const LaneKernels& kernels) {
  return outcomeOf<Arithmetic>(puzzle, [&](auto& state, auto& sets, RecordingPrinter printer) {
    LaneBatch<typename Arithmetic::Value> batch;
    FastSearch<Arithmetic, std::remove_reference_t<decltype(state)>, RecordingPrinter, StepTally>
        search(state, sets, batch, kernels, printer);
    const bool found = search.run();
    return RunResult{found, search.counter().steps};
  });
}

long productOf(const Numbers& numbers) {
  long product = 1;
  for (const int number : numbers) product *= number;
  return product;
}

// The engine the driver hands the puzzle to.
bool goesToNarrowEngine(const Numbers& numbers) {
  return productOf(numbers) < 32768;
}

// Every multiset of six numbers from 1 to 10, ascending.
std::vector<Numbers> allMultisets() {
  std::vector<Numbers> multisets;
  Numbers numbers{};
  auto fill = [&](auto& self, std::size_t position, int smallest) -> void {
    if (position == numbers.size()) {
      multisets.push_back(numbers);
      return;
    }
    for (int number = smallest; number <= 10; ++number) {
      numbers[position] = number;
      self(self, position + 1, number);
    }
  };
  fill(fill, 0, 1);
  return multisets;
}

int randomTarget(std::mt19937& random) {
  return static_cast<int>(random() % 900) + 101;
}

class FastSearchOn : public OnEachInstructionSet {
 protected:
  // In the engine the driver would choose.
  void expectSameOutcome(const Puzzle& puzzle) const {
    if (goesToNarrowEngine(puzzle.numbers)) {
      expectSameOutcomeIn<NarrowArithmetic>(puzzle);
    } else {
      expectSameOutcomeIn<WideArithmetic>(puzzle);
    }
  }

  template <typename Arithmetic>
  void expectSameOutcomeIn(const Puzzle& puzzle) const {
    ASSERT_EQ(fastOutcome<Arithmetic>(puzzle, kernels()), referenceOutcome<Arithmetic>(puzzle))
        << puzzle;
  }
};

TEST_P(FastSearchOn, EveryMultisetInASeededOrderWithASeededTarget) {
  std::mt19937 random(12);
  const std::vector<Numbers> multisets = allMultisets();
  ASSERT_EQ(multisets.size(), 5005U);
  for (std::size_t index = 0; index < multisets.size(); ++index) {
    Puzzle puzzle{multisets[index], 0};
    std::shuffle(puzzle.numbers.begin(), puzzle.numbers.end(), random);
    puzzle.target = randomTarget(random);
    if (index % kEveryNthMultiset != 0) continue;
    expectSameOutcome(puzzle);
    if (HasFatalFailure()) return;
  }
}

// Both arithmetics wherever the lanes take the puzzle: the wide one also on the narrow
// engine's puzzles.
TEST_P(FastSearchOn, SeededRandomPuzzlesInBothWidths) {
  std::mt19937 random(2024);
  for (int count = 0; count < kRandomPuzzles; ++count) {
    Puzzle puzzle;
    for (int& number : puzzle.numbers) number = static_cast<int>(random() % 10) + 1;
    puzzle.target = randomTarget(random);
    expectSameOutcomeIn<WideArithmetic>(puzzle);
    if (goesToNarrowEngine(puzzle.numbers)) expectSameOutcomeIn<NarrowArithmetic>(puzzle);
    if (HasFatalFailure()) return;
  }
}

// The heaviest searches, the wrapping one, the examples whose chains fill all five rows and
// the first of equal distances.
TEST_P(FastSearchOn, PuzzlesWithKnownOutcomes) {
  const Puzzle puzzles[] = {
      {{2, 2, 4, 4, 8, 8}, 103},   {{10, 10, 10, 10, 10, 10}, 104},  {{1, 3, 10, 10, 10, 10}, 232},
      {{3, 7, 2, 9, 1, 4}, 347},   {{10, 10, 10, 10, 1, 1}, 105},    {{5, 6, 7, 8, 9, 10}, 500},
      {{1, 1, 1, 1, 10, 10}, 102}, {{10, 10, 10, 10, 10, 10}, 1000}, {{1, 8, 8, 8, 8, 8}, 999},
      {{1, 1, 1, 1, 1, 1}, 101},
  };
  for (const Puzzle& puzzle : puzzles) {
    expectSameOutcome(puzzle);
    expectSameOutcomeIn<WideArithmetic>(puzzle);
  }
}

// Outside the driver's ranges the lanes' guarantees do not hold: the exact search runs.
TEST_P(FastSearchOn, PuzzlesOutsideTheDriverRangesSearchExactly) {
  const Puzzle narrowOnes[] = {{{10, 10, 10, 10, 10, 10}, 104},
                               {{1, 2, 3, 4, 5, 6}, 50},
                               {{0, 2, 3, 4, 5, 6}, 700},
                               {{11, 2, 3, 4, 5, 6}, 700},
                               {{1, 2, 3, 4, 5, 6}, 1001}};
  for (const Puzzle& puzzle : narrowOnes) expectSameOutcomeIn<NarrowArithmetic>(puzzle);
  expectSameOutcomeIn<WideArithmetic>({{20, 10, 10, 10, 10, 10}, 999});
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, FastSearchOn, ::testing::ValuesIn(kInstructionSets),
                         InstructionSetName());

}  // namespace
}  // namespace zemparoline::search
