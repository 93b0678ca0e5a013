#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "search/lane_batch.hpp"
#include "search/level_set.hpp"
#include "search/puzzle_input.hpp"
#include "search/search_record.hpp"

namespace zemparoline::wide {

// The wide engine's own search record; the engine sets its start values at its entry.
using WideSearchState = search::WideRecord;

// The puzzle widened to 32 bits: entries 1 to 6 the numbers, entry 7 the target.
using WidePuzzle = search::PuzzleEntries<std::int32_t>;

// Solves a puzzle in 32-bit arithmetic, reports and ends the program.
class WideEngine {
 public:
  explicit WideEngine(console::Console& console) : console_(console) {}

  [[noreturn]] void run(const search::PuzzleInput& puzzle);

 private:
  // The time in place of the progress line first, then the message rows; no empty line.
  [[noreturn]] void reportNoSolution();

  console::Console& console_;
  WideSearchState state_;
  WidePuzzle puzzle_;
  search::LevelSets<std::int32_t> levelSets_;
  search::LaneBatch<std::int32_t> laneBatch_;
};

}  // namespace zemparoline::wide
