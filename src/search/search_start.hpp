#pragma once

#include <cstdint>

#include "search/level_set.hpp"

namespace zemparoline::search {

// The values a search record starts from: nothing found, the best distance that the first
// candidate always improves on, and the row of the level-1 step line and of the no-solution
// report.
inline constexpr std::int16_t kNothingFound = 0;
inline constexpr std::int16_t kStartBestDistance = 10000;
inline constexpr std::int16_t kFirstStepRow = 12;

// A puzzle's seven entries: the given numbers at 1 to 6, the target at 7.
inline constexpr int kGivenNumbers = setSizeOf(1);
inline constexpr int kTargetEntry = kGivenNumbers + 1;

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
  for (int position = 1; position <= kGivenNumbers; ++position) {
    sets.level1.at(position) = puzzle.entry(position);
  }
  state.target = puzzle.entry(kTargetEntry);
}

}  // namespace zemparoline::search
