#pragma once

// A puzzle for the searches of the tests, and what a search of it leaves behind: the found flag,
// the step lines in the order printed, the closest value, the best distance and the last result,
// and the count of evaluated steps when it was counted. Shared by the plain reference
// (plain_search.hpp) and the program's searches (search_outcome.hpp), and by nothing of the
// program itself, so that the two sides meet only here.
#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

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

// A step line as the screen shows it: the row, the operands in their printed order, the
// operator's text and the result.
struct PrintedStep {
  int row = 0;
  int first = 0;
  char operation = '?';
  int second = 0;
  int result = 0;
  friend bool operator==(const PrintedStep&, const PrintedStep&) = default;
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
    *out << " [row " << step.row << ": " << step.first << ' ' << step.operation << ' '
         << step.second << " = " << step.result << ']';
  }
}

}  // namespace zemparoline::testing
