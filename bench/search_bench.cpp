// Complete searches without the screen, in the engine each puzzle goes to. Besides the time
// per search, "step" reports the time per evaluated candidate step (shown in seconds, e.g.
// 1.9n for 1.9 ns), from the step count of a counting run of the same search.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "search/headless_search.hpp"
#include "search/search_record.hpp"

namespace zemparoline::search {
namespace {

template <typename Arithmetic, typename State>
void completeSearch(benchmark::State& run, std::array<typename Arithmetic::Value, 6> numbers,
                    typename Arithmetic::Value target) {
  State state;
  LevelSets<typename Arithmetic::Value> sets;
  const auto counted = searchHeadless<Arithmetic, State, StepTally>(numbers, target, state, sets);

  for (auto _ : run) {
    benchmark::DoNotOptimize(numbers);
    const auto outcome = searchHeadless<Arithmetic, State>(numbers, target, state, sets);
    benchmark::DoNotOptimize(outcome);
    benchmark::ClobberMemory();
  }

  const auto steps = static_cast<double>(counted.counter.steps);
  run.counters["steps"] = steps;
  run.counters["step"] = benchmark::Counter(
      steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void narrowSearch(benchmark::State& run, std::array<std::int16_t, 6> numbers, std::int16_t target) {
  completeSearch<NarrowArithmetic, NarrowRecord>(run, numbers, target);
}

void wideSearch(benchmark::State& run, std::array<std::int32_t, 6> numbers, std::int32_t target) {
  completeSearch<WideArithmetic, WideRecord>(run, numbers, target);
}

// The heaviest full search of all accepted puzzles: no chain reaches 103.
BENCHMARK_CAPTURE(narrowSearch, 2_2_4_4_8_8_to_103, {2, 2, 4, 4, 8, 8}, 103)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wideSearch, 10_10_10_10_10_10_to_104, {10, 10, 10, 10, 10, 10}, 104)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(narrowSearch, 1_3_10_10_10_10_to_232, {1, 3, 10, 10, 10, 10}, 232)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zemparoline::search
