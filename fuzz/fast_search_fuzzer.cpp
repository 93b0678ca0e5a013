// Arbitrary bytes as a puzzle: the fast search must reach the plain reference's outcome
// (tests/support/search/plain_search.hpp) on the kernels of every instruction set that runs here,
// counting its steps and counting nothing. Byte 0 chooses the form: bit 0 the 32-bit arithmetic for
// any puzzle (else the engine the driver would choose), bit 1 numbers and target as they come,
// outside the driver's ranges (else folded into them). Bytes 1 to 6 are the numbers, bytes 7 and 8
// the target.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "search/exhaustive_search.hpp"
#include "search/lane_kernels.hpp"
#include "search/step_rules.hpp"
#include "support/search/plain_search.hpp"
#include "support/search/puzzle_outcome.hpp"
#include "support/search/search_outcome.hpp"

namespace {

using namespace zemparoline;
using testing::SearchOutcome;
using testing::SearchPuzzle;

SearchPuzzle puzzleOf(const std::array<std::uint8_t, 9>& bytes) {
  const bool raw = (bytes[0] & 2U) != 0;
  SearchPuzzle puzzle;
  for (std::size_t index = 0; index < puzzle.numbers.size(); ++index) {
    const std::uint8_t byte = bytes[index + 1];
    puzzle.numbers[index] = raw ? static_cast<std::int8_t>(byte) : 1 + byte % 10;
  }
  const auto target = static_cast<std::uint16_t>(bytes[7] << 8U | bytes[8]);
  puzzle.target = raw ? static_cast<std::int16_t>(target) : 101 + target % 900;
  return puzzle;
}

void report(const SearchPuzzle& puzzle, const char* what) {
  std::fprintf(stderr, "broken: %d %d %d %d %d %d to %d: %s\n", puzzle.numbers[0],
               puzzle.numbers[1], puzzle.numbers[2], puzzle.numbers[3], puzzle.numbers[4],
               puzzle.numbers[5], puzzle.target, what);
  std::abort();
}

template <typename Arithmetic>
void expectFastAsReference(const SearchPuzzle& puzzle) {
  const SearchOutcome reference = testing::plain::outcomeOf<typename Arithmetic::Value>(puzzle);
  for (const testing::RunningKernels& kernels : testing::runningKernels()) {
    if (testing::fastOutcome<Arithmetic, search::StepTally>(puzzle, *kernels.kernels) !=
        reference) {
      report(puzzle, "counting the steps");
    }
    if (testing::fastOutcome<Arithmetic, search::NoStepCount>(puzzle, *kernels.kernels) !=
        testing::uncounted(reference)) {
      report(puzzle, "counting nothing");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, 9> bytes{};
  for (std::size_t index = 0; index < bytes.size() && index < size; ++index) {
    bytes[index] = data[index];
  }
  const SearchPuzzle puzzle = puzzleOf(bytes);
  if ((bytes[0] & 1U) != 0 || !testing::goesToNarrowEngine(puzzle.numbers)) {
    expectFastAsReference<search::WideArithmetic>(puzzle);
  } else {
    expectFastAsReference<search::NarrowArithmetic>(puzzle);
  }
  return 0;
}
