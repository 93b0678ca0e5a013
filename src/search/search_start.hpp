#pragma once

#include <cstdint>

#include "search/level_set.hpp"
#include "search/puzzle_input.hpp"

namespace zemparoline::search {

// The values a search record starts from: nothing found, the best distance that the first
// candidate always improves on, and the row of the level-1 step line and of the no-solution
// report.
inline constexpr std::int16_t kNothingFound = 0;
inline constexpr std::int16_t kStartBestDistance = 10000;
inline constexpr std::int16_t kFirstStepRow = 12;

static_assert(setSizeOf(1) == PuzzleInput::kNumbers, "level 1 works on the given numbers");

template <typename State>
constexpr void setStartValues(State& state) {
  state.found = kNothingFound;
  state.bestDistance = kStartBestDistance;
  state.firstStepRow = kFirstStepRow;
}

// The level-1 set gets entries 1 to 6 in order, the record's target entry 7. Puzzle is
// anything with entry(index) for the indices 1 to 7.
template <typename Puzzle, typename Value, typename State>
constexpr void loadPuzzle(const Puzzle& puzzle, LevelSets<Value>& sets, State& state) {
  for (int position = 1; position <= PuzzleInput::kNumbers; ++position) {
    sets.level1.at(position) = puzzle.entry(position);
  }
  state.target = puzzle.entry(PuzzleInput::kTargetEntry);
}

}  // namespace zemparoline::search
