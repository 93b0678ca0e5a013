// Complete searches without the screen, in the engine each puzzle goes to: the exhaustive
// search, then the fast search on the kernels of each instruction set the processor runs.
// Besides the time per search, "step" reports the time per evaluated candidate step (shown in
// seconds, e.g. 1.9n for 1.9 ns), from the step count of a counting run of the same search.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/search_record.hpp"
#include "support/search/headless_search.hpp"

namespace zemparoline::search {
namespace {

using testing::searchHeadless;
using testing::searchHeadlessFast;

template <typename Arithmetic>
struct Puzzle {
  const char* name;
  std::array<typename Arithmetic::Value, 6> numbers;
  typename Arithmetic::Value target;
};

void reportSteps(benchmark::State& run, std::uint64_t counted) {
  const auto steps = static_cast<double>(counted);
  run.counters["steps"] = steps;
  run.counters["step"] = benchmark::Counter(
      steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Arithmetic, typename State>
void exhaustiveSearch(benchmark::State& run, Puzzle<Arithmetic> puzzle) {
  State state;
  LevelSets<typename Arithmetic::Value> sets;
  const auto counted =
      searchHeadless<Arithmetic, State, StepTally>(puzzle.numbers, puzzle.target, state, sets);
  for (auto _ : run) {
    benchmark::DoNotOptimize(puzzle);
    const auto outcome =
        searchHeadless<Arithmetic, State>(puzzle.numbers, puzzle.target, state, sets);
    benchmark::DoNotOptimize(outcome);
    benchmark::ClobberMemory();
  }
  reportSteps(run, counted.counter.steps);
}

template <typename Arithmetic, typename State>
void fastSearch(benchmark::State& run, Puzzle<Arithmetic> puzzle, const LaneKernels* kernels) {
  State state;
  LevelSets<typename Arithmetic::Value> sets;
  LaneBatch<typename Arithmetic::Value> batch;
  const auto counted = searchHeadlessFast<Arithmetic, State, StepTally>(
      puzzle.numbers, puzzle.target, state, sets, batch, *kernels);
  for (auto _ : run) {
    benchmark::DoNotOptimize(puzzle);
    const auto outcome = searchHeadlessFast<Arithmetic, State>(puzzle.numbers, puzzle.target, state,
                                                               sets, batch, *kernels);
    benchmark::DoNotOptimize(outcome);
    benchmark::ClobberMemory();
  }
  reportSteps(run, counted.counter.steps);
}

// The heaviest full search of all accepted puzzles (no chain reaches 103), six tens in the
// wide engine, and a narrow search whose products wrap.
const Puzzle<NarrowArithmetic> kHeaviest{"2_2_4_4_8_8_to_103", {2, 2, 4, 4, 8, 8}, 103};
const Puzzle<WideArithmetic> kSixTens{"10_10_10_10_10_10_to_104", {10, 10, 10, 10, 10, 10}, 104};
const Puzzle<NarrowArithmetic> kWrapping{"1_3_10_10_10_10_to_232", {1, 3, 10, 10, 10, 10}, 232};

template <typename Arithmetic, typename State>
void registerPuzzle(const char* engine, const Puzzle<Arithmetic>& puzzle) {
  const std::string name = std::string(engine) + "/" + puzzle.name;
  benchmark::RegisterBenchmark((name + "/exhaustive").c_str(), exhaustiveSearch<Arithmetic, State>,
                               puzzle)
      ->Unit(benchmark::kMillisecond);
  for (const InstructionSet set : kInstructionSets) {
    const LaneKernels* kernels = kernelsFor(set);
    if (kernels == nullptr) continue;
    benchmark::RegisterBenchmark((name + "/fast/" + std::string(nameOf(set))).c_str(),
                                 fastSearch<Arithmetic, State>, puzzle, kernels)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace zemparoline::search

int main(int argc, char** argv) {
  using namespace zemparoline::search;
  registerPuzzle<NarrowArithmetic, NarrowRecord>("narrow", kHeaviest);
  registerPuzzle<WideArithmetic, WideRecord>("wide", kSixTens);
  registerPuzzle<NarrowArithmetic, NarrowRecord>("narrow", kWrapping);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
