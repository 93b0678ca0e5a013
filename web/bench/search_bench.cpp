// The searches of the benchmark's puzzles in the WebAssembly module's own build, without the
// screen: the exact reference search and the fast search on the kernels the program picks,
// the median of many runs each, after runs that let the engine optimise them. Run by
// web/bench/search_bench.mjs under node's WASI, for the module with SIMD and the one without.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/search_record.hpp"
#include "support/search/headless_search.hpp"

namespace zemparoline::search {
namespace {

constexpr int kWarmUpRuns = 20;
constexpr int kRounds = 9;
constexpr int kRunsPerRound = 7;

template <typename Arithmetic>
struct Puzzle {
  const char* name;
  std::array<typename Arithmetic::Value, 6> numbers;
  typename Arithmetic::Value target;
};

// The one result of every search, kept so that no search is optimised away.
volatile int kept = 0;

template <typename Search>
void timeRuns(Search search, int runs, std::vector<double>& milliseconds) {
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    kept = kept + search();
    const auto end = std::chrono::steady_clock::now();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The two searches take turns, round by round, so that a slower stretch of the machine falls on
// both.
template <typename Arithmetic, typename State>
void timePuzzle(const Puzzle<Arithmetic>& puzzle) {
  static State state;
  static LevelSets<typename Arithmetic::Value> sets;
  static LaneBatch<typename Arithmetic::Value> batch;
  const auto exact = [&] {
    return testing::searchHeadless<Arithmetic, State>(puzzle.numbers, puzzle.target, state, sets)
        .closest;
  };
  const auto fast = [&] {
    return testing::searchHeadlessFast<Arithmetic, State>(puzzle.numbers, puzzle.target, state,
                                                          sets, batch, chosenKernels())
        .closest;
  };
  std::vector<double> warmUp;
  timeRuns(exact, kWarmUpRuns, warmUp);
  timeRuns(fast, kWarmUpRuns, warmUp);
  std::vector<double> exactTimes;
  std::vector<double> fastTimes;
  for (int round = 0; round < kRounds; ++round) {
    timeRuns(exact, kRunsPerRound, exactTimes);
    timeRuns(fast, kRunsPerRound, fastTimes);
  }
  std::printf("%-26s exact %6.2f ms   fast %6.2f ms\n", puzzle.name, median(exactTimes),
              median(fastTimes));
}

}  // namespace
}  // namespace zemparoline::search

int main() {
  using namespace zemparoline::search;
  timePuzzle<NarrowArithmetic, NarrowRecord>({"2 2 4 4 8 8 to 103", {2, 2, 4, 4, 8, 8}, 103});
  timePuzzle<WideArithmetic, WideRecord>(
      {"10 10 10 10 10 10 to 104", {10, 10, 10, 10, 10, 10}, 104});
  timePuzzle<NarrowArithmetic, NarrowRecord>(
      {"1 3 10 10 10 10 to 232", {1, 3, 10, 10, 10, 10}, 232});
  return 0;
}
