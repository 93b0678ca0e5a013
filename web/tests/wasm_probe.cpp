// What the WebAssembly build computes where its libraries differ from the host's, one answer
// per line of standard input:
//   number TEXT       the bits of the value that the number reading gives TEXT, or "none"
//   sum A B C D E F   the bits of the magnitude sum of six numbers, which chooses the engine
//   search narrow|wide A B C D E F T
//                     the puzzle searched in the engine's exact search and in its fast search
//                     on the kernels the program picks, counting steps and not: "found closest
//                     steps" of each, on one line
#include <array>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "console/number_reading.hpp"
#include "driver/run_driver.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/search_record.hpp"
#include "support/search/headless_search.hpp"

namespace {

void printBits(double value) {
  std::printf("%016" PRIx64 "\n", std::bit_cast<std::uint64_t>(value));
}

void answerNumber(const std::string& text) {
  const std::optional<double> value = zemparoline::console::numberValue(text);
  if (value) {
    printBits(*value);
  } else {
    std::puts("none");
  }
}

void answerSum(const std::string& numbers) {
  std::istringstream in(numbers);
  zemparoline::PuzzleInput puzzle{};
  for (int entry = 1; entry <= zemparoline::PuzzleInput::kNumbers; ++entry) {
    int number = 0;
    in >> number;
    puzzle.entry(entry) = static_cast<std::int16_t>(number);
  }
  printBits(zemparoline::magnitudeSum(puzzle));
}

template <typename Outcome>
void printOutcome(const Outcome& outcome, std::uint64_t steps) {
  std::printf("%d %d %" PRIu64, outcome.found ? 1 : 0, static_cast<int>(outcome.closest), steps);
}

template <typename Arithmetic, typename State>
void answerSearch(std::istringstream& in) {
  using Value = typename Arithmetic::Value;
  std::array<Value, 6> numbers{};
  int entry = 0;
  for (Value& number : numbers) {
    in >> entry;
    number = static_cast<Value>(entry);
  }
  in >> entry;
  const auto target = static_cast<Value>(entry);
  namespace search = zemparoline::search;
  using zemparoline::testing::searchHeadless;
  using zemparoline::testing::searchHeadlessFast;
  State state;
  search::LevelSets<Value> sets;
  search::LaneBatch<Value> batch;
  const search::LaneKernels& kernels = search::chosenKernels();
  const auto exact =
      searchHeadless<Arithmetic, State, search::StepTally>(numbers, target, state, sets);
  printOutcome(exact, exact.counter.steps);
  const auto counted = searchHeadlessFast<Arithmetic, State, search::StepTally>(
      numbers, target, state, sets, batch, kernels);
  std::putchar(' ');
  printOutcome(counted, counted.counter.steps);
  const auto fast =
      searchHeadlessFast<Arithmetic, State>(numbers, target, state, sets, batch, kernels);
  std::putchar(' ');
  printOutcome(fast, 0);
  std::putchar('\n');
}

void answerSearch(const std::string& question) {
  std::istringstream in(question);
  std::string engine;
  in >> engine;
  if (engine == "narrow") {
    answerSearch<zemparoline::search::NarrowArithmetic, zemparoline::search::NarrowRecord>(in);
  } else {
    answerSearch<zemparoline::search::WideArithmetic, zemparoline::search::WideRecord>(in);
  }
}

}  // namespace

int main() {
  std::string line;
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "number") answerNumber(rest);
    if (word == "sum") answerSum(rest);
    if (word == "search") answerSearch(rest);
    line.clear();
  }
}
