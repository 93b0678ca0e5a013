#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "search/lane_batch.hpp"
#include "search/level_set.hpp"
#include "search/puzzle_input.hpp"
#include "search/search_record.hpp"

namespace zemparoline::narrow {

// The narrow engine's search record, one for the whole run.
using SearchState = search::NarrowRecord;

// Solves a puzzle in 16-bit arithmetic, reports and ends the program.
class NarrowEngine {
 public:
  explicit NarrowEngine(console::Console& console) : console_(console) {}

  // The driver sets the start values, once, at the very start of the run.
  void setStartValues();
  [[noreturn]] void run(const search::PuzzleInput& puzzle);

 private:
  // The message rows and an empty line, then the time in place of the progress line.
  [[noreturn]] void reportNoSolution();

  console::Console& console_;
  SearchState state_;
  search::LevelSets<std::int16_t> levelSets_;
  search::LaneBatch<std::int16_t> laneBatch_;
};

}  // namespace zemparoline::narrow
