// The fast search against the plain reference (tests/support/search/plain_search.hpp). The
// reference runs once per puzzle; the fast search runs on the kernels of each instruction set
// that runs here, once counting its steps and once counting nothing, as the program runs it.
// Counting, every field must agree: the found flag, the step lines in order, the closest value, the
// best distance, the last result and the number of evaluated steps; not counting, all but the
// number.
#include "search/fast_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "search/exhaustive_search.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/step_rules.hpp"
#include "support/search/plain_search.hpp"
#include "support/search/puzzle_outcome.hpp"
#include "support/search/search_outcome.hpp"

namespace zemparoline::search {
namespace {

using testing::exhaustiveOutcome;
using testing::fastOutcome;
using testing::goesToNarrowEngine;
using testing::RunningKernels;
using testing::SearchOutcome;
using testing::SearchPuzzle;
using testing::uncounted;
using Numbers = std::array<int, 6>;

#if defined(ZEMPAROLINE_SANITIZED_BUILD)
// Ten to fifty times slower: a seeded share of the puzzles.
constexpr int kEveryNthPuzzle = 16;
#else
constexpr int kEveryNthPuzzle = 1;
#endif
// The sweeps are split so that ctest -j runs the parts side by side.
constexpr int kMultisetShards = 24;
constexpr int kRandomShards = 4;
constexpr int kRandomPuzzlesPerShard = 150;

const std::vector<RunningKernels>& running() {
  static const std::vector<RunningKernels> kRunning = testing::runningKernels();
  return kRunning;
}

// The plain reference in the engine's width, its steps counted.
template <typename Arithmetic>
SearchOutcome referenceOutcome(const SearchPuzzle& puzzle) {
  return testing::plain::outcomeOf<typename Arithmetic::Value>(puzzle);
}

template <typename Arithmetic>
void expectFastAsReferenceIn(const SearchPuzzle& puzzle) {
  const SearchOutcome reference = referenceOutcome<Arithmetic>(puzzle);
  for (const RunningKernels& kernels : running()) {
    ASSERT_EQ((fastOutcome<Arithmetic, StepTally>(puzzle, *kernels.kernels)), reference)
        << nameOf(kernels.set) << ", counting the steps: " << puzzle;
    ASSERT_EQ((fastOutcome<Arithmetic, NoStepCount>(puzzle, *kernels.kernels)),
              uncounted(reference))
        << nameOf(kernels.set) << ", as the program runs it: " << puzzle;
  }
}

// In the engine the driver would choose.
void expectFastAsReference(const SearchPuzzle& puzzle) {
  if (goesToNarrowEngine(puzzle.numbers)) {
    expectFastAsReferenceIn<NarrowArithmetic>(puzzle);
  } else {
    expectFastAsReferenceIn<WideArithmetic>(puzzle);
  }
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

std::string shardName(const ::testing::TestParamInfo<int>& shard) {
  return "Shard" + std::to_string(shard.param);
}

TEST(FastSearch, RunsOnTheBaselineKernelsAtLeast) {
  ASSERT_FALSE(running().empty());
  EXPECT_EQ(running().front().set, InstructionSet::Baseline);
}

// The baseline kernels give the same outcomes, several times slower.
TEST(FastSearch, TheProgramRunsTheWidestKernelsThatRunHere) {
  EXPECT_EQ(&chosenKernels(), running().back().kernels) << nameOf(running().back().set);
}

// A kernel file built without its instruction set (a flag or a processor test missing in the
// build) provides nothing, and the program would run narrower kernels without a word.
TEST(FastSearch, HasTheKernelsOfWhatThisProcessorRuns) {
#if defined(__aarch64__)
  // Every aarch64 processor has NEON.
  EXPECT_NE(kernelsFor(InstructionSet::Neon), nullptr);
#elif defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) {
    EXPECT_NE(kernelsFor(InstructionSet::Avx2), nullptr);
  }
#else
  GTEST_SKIP() << "only the baseline kernels are built for this processor";
#endif
}

class EveryMultiset : public ::testing::TestWithParam<int> {};

// Each shard takes every kMultisetShards-th multiset of one seeded sequence of all of them.
TEST_P(EveryMultiset, InASeededOrderWithASeededTarget) {
  std::mt19937 random(12);
  const std::vector<Numbers> multisets = allMultisets();
  ASSERT_EQ(multisets.size(), 5005U);
  for (std::size_t index = 0; index < multisets.size(); ++index) {
    SearchPuzzle puzzle{multisets[index], 0};
    std::shuffle(puzzle.numbers.begin(), puzzle.numbers.end(), random);
    puzzle.target = randomTarget(random);
    const auto shard = static_cast<int>(index % kMultisetShards);
    const auto turn = static_cast<int>(index / kMultisetShards);
    if (shard != GetParam() || turn % kEveryNthPuzzle != 0) continue;
    expectFastAsReference(puzzle);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(FastSearch, EveryMultiset, ::testing::Range(0, kMultisetShards),
                         shardName);

class SeededRandomPuzzles : public ::testing::TestWithParam<int> {};

// Both arithmetics wherever the lanes take the puzzle: the wide one also on the narrow
// engine's puzzles.
TEST_P(SeededRandomPuzzles, InBothWidths) {
  std::mt19937 random(2024U + static_cast<unsigned>(GetParam()));
  for (int count = 0; count < kRandomPuzzlesPerShard / kEveryNthPuzzle; ++count) {
    SearchPuzzle puzzle;
    for (int& number : puzzle.numbers) number = static_cast<int>(random() % 10) + 1;
    puzzle.target = randomTarget(random);
    expectFastAsReferenceIn<WideArithmetic>(puzzle);
    if (goesToNarrowEngine(puzzle.numbers)) expectFastAsReferenceIn<NarrowArithmetic>(puzzle);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(FastSearch, SeededRandomPuzzles, ::testing::Range(0, kRandomShards),
                         shardName);

// The heaviest searches, the wrapping one, the examples whose chains fill all five rows, the
// first of equal distances and a chain of two steps found right after flagged sets that came no
// closer (7 * 7 * 7); also in the exhaustive search without the lanes, which the benchmark
// times beside the fast one.
TEST(FastSearch, PuzzlesWithKnownOutcomes) {
  const SearchPuzzle puzzles[] = {
      {{2, 2, 4, 4, 8, 8}, 103},   {{10, 10, 10, 10, 10, 10}, 104},  {{1, 3, 10, 10, 10, 10}, 232},
      {{3, 7, 2, 9, 1, 4}, 347},   {{10, 10, 10, 10, 1, 1}, 105},    {{5, 6, 7, 8, 9, 10}, 500},
      {{1, 1, 1, 1, 10, 10}, 102}, {{10, 10, 10, 10, 10, 10}, 1000}, {{1, 8, 8, 8, 8, 8}, 999},
      {{1, 1, 1, 1, 1, 1}, 101},   {{7, 7, 7, 8, 9, 10}, 343},
  };
  for (const SearchPuzzle& puzzle : puzzles) {
    expectFastAsReference(puzzle);
    expectFastAsReferenceIn<WideArithmetic>(puzzle);
    if (HasFatalFailure()) return;
    EXPECT_EQ(exhaustiveOutcome<WideArithmetic>(puzzle), referenceOutcome<WideArithmetic>(puzzle))
        << puzzle;
    if (goesToNarrowEngine(puzzle.numbers)) {
      EXPECT_EQ(exhaustiveOutcome<NarrowArithmetic>(puzzle),
                referenceOutcome<NarrowArithmetic>(puzzle))
          << puzzle;
    }
  }
}

// The work of the fast search as the program runs it: the batches the kernels took and the
// flagged sets searched exactly. The outcome must be the reference's all the same.
template <typename Arithmetic>
LaneWorkTally laneWorkOf(const SearchPuzzle& puzzle, const LaneKernels& kernels) {
  LaneWorkTally work;
  const SearchOutcome outcome = testing::outcomeOf<Arithmetic>(
      puzzle, [&](auto& state, auto& sets, testing::RecordingPrinter printer, bool& found) {
        LaneBatch<typename Arithmetic::Value> batch;
        FastSearch<Arithmetic, std::remove_reference_t<decltype(state)>, testing::RecordingPrinter,
                   LaneWorkTally>
            search(state, sets, batch, kernels, printer);
        found = search.run();
        work = search.counter();
        return std::uint64_t{0};
      });
  EXPECT_EQ(outcome, uncounted(referenceOutcome<Arithmetic>(puzzle))) << puzzle;
  return work;
}

enum class Width { Narrow, Wide };

struct KnownWork {
  SearchPuzzle puzzle;
  Width width;
  std::uint64_t batches;
  std::uint64_t setsSearched;
};

// Today's work for known puzzles, the same on every instruction set, since each lane flags its
// set alike: a change that keeps every outcome but flags more sets (a band one wider, say)
// makes the search slower and fails here; one that flags fewer must show that it misses none.
TEST(FastSearch, DoesTheKnownWorkForKnownPuzzles) {
  const KnownWork known[] = {
      {{{2, 2, 4, 4, 8, 8}, 103}, Width::Narrow, 38, 4},
      {{{2, 2, 4, 4, 8, 8}, 103}, Width::Wide, 38, 4},
      {{{1, 3, 10, 10, 10, 10}, 232}, Width::Narrow, 21, 71},
      {{{3, 7, 2, 9, 1, 4}, 347}, Width::Narrow, 4, 16},
      {{{3, 7, 2, 9, 1, 4}, 347}, Width::Wide, 4, 16},
      {{{10, 10, 10, 10, 10, 10}, 104}, Width::Wide, 34, 60},
      {{{1, 8, 8, 8, 8, 8}, 999}, Width::Wide, 25, 18},
      {{{5, 6, 7, 8, 9, 10}, 500}, Width::Wide, 1, 1},
  };
  for (const RunningKernels& kernels : running()) {
    for (const KnownWork& puzzle : known) {
      const LaneWorkTally work = puzzle.width == Width::Narrow
                                     ? laneWorkOf<NarrowArithmetic>(puzzle.puzzle, *kernels.kernels)
                                     : laneWorkOf<WideArithmetic>(puzzle.puzzle, *kernels.kernels);
      EXPECT_EQ(work.batches, puzzle.batches) << nameOf(kernels.set) << ": " << puzzle.puzzle;
      EXPECT_EQ(work.setsSearched, puzzle.setsSearched)
          << nameOf(kernels.set) << ": " << puzzle.puzzle;
    }
  }
}

// Kernels that flag no set: were they asked, the fast search would skip every set that
// reaches level 3, and its step count would fall short of the reference's.
template <typename Value>
std::uint64_t flagNoSet(const LaneInput<Value>& /*input*/) {
  return 0;
}
constexpr LaneKernels kFlagNoSet{&flagNoSet<std::int16_t>, &flagNoSet<std::int32_t>};

template <typename Arithmetic>
void expectSearchedWithoutLanes(const SearchPuzzle& puzzle) {
  expectFastAsReferenceIn<Arithmetic>(puzzle);
  EXPECT_EQ((fastOutcome<Arithmetic, StepTally>(puzzle, kFlagNoSet)),
            referenceOutcome<Arithmetic>(puzzle))
      << "the lanes ran for " << puzzle;
}

// Outside the driver's ranges the lanes' guarantees do not hold: the exact search runs.
TEST(FastSearch, PuzzlesOutsideTheDriverRangesSearchExactly) {
  const SearchPuzzle narrowOnes[] = {{{10, 10, 10, 10, 10, 10}, 104},
                                     {{1, 2, 3, 4, 5, 6}, 50},
                                     {{0, 2, 3, 4, 5, 6}, 700},
                                     {{11, 2, 3, 4, 5, 6}, 700},
                                     {{1, 2, 3, 4, 5, 6}, 1001}};
  for (const SearchPuzzle& puzzle : narrowOnes)
    expectSearchedWithoutLanes<NarrowArithmetic>(puzzle);
  expectSearchedWithoutLanes<WideArithmetic>({{20, 10, 10, 10, 10, 10}, 999});
  // Inside them the lanes run, and kernels that flag nothing show it.
  const SearchPuzzle inside{{2, 2, 4, 4, 8, 8}, 103};
  EXPECT_NE((fastOutcome<NarrowArithmetic, StepTally>(inside, kFlagNoSet)),
            referenceOutcome<NarrowArithmetic>(inside));
}

}  // namespace
}  // namespace zemparoline::search
