#pragma once

// The search written out plainly from its rules, for the tests to hold the program's searches
// to: the six candidate steps of a pair in their trial order with their admission tests, the hit
// test and the closest value, the descent through five levels, and the step lines of a found
// chain, printed on the way back. One recursive function over the level number, no tricks and
// nothing of the program's search; it shares only the tests' puzzle and outcome.
//
// Int is the engine's width: std::int16_t for the narrow engine, whose sums, products and
// differences wrap modulo 2^16, std::int32_t for the wide one. Each result is computed in 64
// bits and then converted to Int, which wraps it (the conversion is modular).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/search/puzzle_outcome.hpp"

namespace zemparoline::testing::plain {

enum class Step { Sum, Product, Difference, ReversedDifference, Quotient, ReversedQuotient };
inline constexpr std::array kTrialOrder{Step::Sum,        Step::Product,
                                        Step::Difference, Step::ReversedDifference,
                                        Step::Quotient,   Step::ReversedQuotient};

template <typename Int>
[[nodiscard]] constexpr Int wrap(long long value) {
  return static_cast<Int>(value);
}

// The quotient when the divisor is at least 2 and the remainder of the signed division, toward
// zero, is 0.
template <typename Int>
[[nodiscard]] constexpr bool dividesExactly(Int dividend, Int divisor, Int& quotient) {
  if (divisor < 2 || dividend % divisor != 0) return false;
  quotient = wrap<Int>(dividend / divisor);
  return true;
}

// Whether the step is admitted for the pair (a at the lower position, b at the higher), and its
// result when it is.
template <typename Int>
[[nodiscard]] constexpr bool admits(Step step, Int a, Int b, Int& result) {
  const long long x = a;
  const long long y = b;
  switch (step) {
    case Step::Sum:
      result = wrap<Int>(x + y);
      return true;
    case Step::Product:
      result = wrap<Int>(x * y);
      return a > 1 && b > 1;
    case Step::Difference:
      result = wrap<Int>(x - y);
      return result > 0;
    case Step::ReversedDifference:
      result = wrap<Int>(y - x);
      return result > 0;
    case Step::Quotient:
      return dividesExactly(a, b, result);
    case Step::ReversedQuotient:
      return dividesExactly(b, a, result);
  }
  return false;
}

[[nodiscard]] constexpr bool printsSecondFirst(Step step) {
  return step == Step::ReversedDifference || step == Step::ReversedQuotient;
}

[[nodiscard]] constexpr char operatorOf(Step step) {
  constexpr std::array<char, kTrialOrder.size()> kOperators{'+', '*', '-', '-', '/', '/'};
  return kOperators[static_cast<std::size_t>(step)];
}

// Level 1 prints on row 12, level k on row 11 + k.
[[nodiscard]] constexpr int rowOf(int level) {
  return level == 1 ? 12 : 11 + level;
}

template <typename Int>
class Search {
 public:
  explicit Search(const SearchPuzzle& puzzle) : target_(wrap<Int>(puzzle.target)) {
    for (std::size_t index = 0; index < puzzle.numbers.size(); ++index) {
      given_[index] = wrap<Int>(puzzle.numbers[index]);
    }
  }

  [[nodiscard]] SearchOutcome run() {
    outcome_.found = searchLevel(1, given_, given_.size());
    outcome_.foundField = outcome_.found ? 1 : 0;
    outcome_.closest = closest_;
    outcome_.bestDistance = static_cast<int>(bestDistance_);
    outcome_.current = current_;
    return outcome_;
  }

 private:
  using Numbers = std::array<Int, 6>;

  // The pairs (i, j), i < j, in ascending order of i and then j: first the pair's candidates,
  // then its descents. True when a chain reached the target.
  bool searchLevel(int level, const Numbers& set, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size; ++i) {
      for (std::size_t j = i + 1; j < size; ++j) {
        if (evaluateCandidates(level, set[i], set[j])) return true;
        if (size > 2 && descendFrom(level, set, size, i, j)) return true;
      }
    }
    return false;
  }

  bool evaluateCandidates(int level, Int a, Int b) {
    for (const Step step : kTrialOrder) {
      Int result = 0;
      if (admits(step, a, b, result) && evaluate(result)) {
        print(level, step, a, b, result);
        return true;
      }
    }
    return false;
  }

  // The next level's set: the numbers at every position but the pair's, in order, the step's
  // result last. A chain found below prints this level's step after the deeper ones.
  bool descendFrom(int level, const Numbers& set, std::size_t size, std::size_t i, std::size_t j) {
    for (const Step step : kTrialOrder) {
      Int result = 0;
      if (!admits(step, set[i], set[j], result)) continue;
      Numbers next{};
      std::size_t count = 0;
      for (std::size_t k = 0; k < size; ++k) {
        if (k != i && k != j) next[count++] = set[k];
      }
      next[count++] = result;
      if (searchLevel(level + 1, next, count)) {
        print(level, step, set[i], set[j], result);
        return true;
      }
    }
    return false;
  }

  // True on a hit; else a strictly smaller distance makes the result the closest value.
  bool evaluate(Int result) {
    ++outcome_.steps;
    current_ = result;
    if (result == target_) return true;
    const long long distance = std::llabs(static_cast<long long>(result) - target_);
    if (distance < bestDistance_) {
      bestDistance_ = distance;
      closest_ = result;
    }
    return false;
  }

  void print(int level, Step step, Int a, Int b, Int result) {
    const bool swapped = printsSecondFirst(step);
    outcome_.printed.push_back(
        PrintedStep{rowOf(level), swapped ? b : a, operatorOf(step), swapped ? a : b, result});
  }

  Numbers given_{};
  Int target_;
  Int current_ = 0;
  Int closest_ = 0;
  long long bestDistance_ = 10000;
  SearchOutcome outcome_;
};

// The outcome of the puzzle in the engine of width Int, its steps counted.
template <typename Int>
[[nodiscard]] SearchOutcome outcomeOf(const SearchPuzzle& puzzle) {
  return Search<Int>(puzzle).run();
}

}  // namespace zemparoline::testing::plain
