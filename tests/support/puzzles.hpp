#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/puzzle_input.hpp"

namespace zemparoline::testing {

// The puzzle as the driver hands it to the engines: six numbers in the order typed, then the
// target.
[[nodiscard]] inline search::PuzzleInput puzzleOf(const std::array<int, 6>& numbers, int target) {
  search::PuzzleInput puzzle;
  for (int position = 1; position <= search::PuzzleInput::kNumbers; ++position) {
    puzzle.entry(position) =
        static_cast<std::int16_t>(numbers[static_cast<std::size_t>(position - 1)]);
  }
  puzzle.entry(search::PuzzleInput::kTargetEntry) = static_cast<std::int16_t>(target);
  return puzzle;
}

}  // namespace zemparoline::testing
