#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "driver/puzzle_input.hpp"
#include "search/level_set.hpp"
#include "search/search_record.hpp"

namespace zemparoline::narrow {

// The narrow engine's search record, one for the whole run.
using SearchState = search::SearchRecord<std::int16_t>;

// Solves a puzzle in 16-bit arithmetic, reports and ends the program.
class NarrowEngine {
 public:
  explicit NarrowEngine(console::Console& console) : console_(console) {}

  // The driver sets the start values here before the run.
  [[nodiscard]] SearchState& searchState() { return state_; }
  [[noreturn]] void run(const PuzzleInput& puzzle);

 private:
  // The message rows and an empty line, then the time in place of the progress line.
  [[noreturn]] void reportNoSolution();

  console::Console& console_;
  SearchState state_;
  search::LevelSets<std::int16_t> levelSets_;
};

}  // namespace zemparoline::narrow
