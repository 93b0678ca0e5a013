#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/console.hpp"
#include "driver/puzzle_input.hpp"
#include "search/level_set.hpp"
#include "search/search_record.hpp"

namespace zemparoline::wide {

// The wide engine's own search record; the engine sets its start values at its entry.
using WideSearchState = search::SearchRecord<std::int32_t>;

// The puzzle widened to 32 bits: entries 1 to 6 the numbers, entry 7 the target.
struct WidePuzzle {
  std::array<std::int32_t, 7> entries{};

  [[nodiscard]] std::int32_t& entry(int index) { return entries[slot(index)]; }
  [[nodiscard]] std::int32_t entry(int index) const { return entries[slot(index)]; }

 private:
  static std::size_t slot(int index) { return static_cast<std::size_t>(index - 1); }
};

// Solves a puzzle in 32-bit arithmetic, reports and ends the program.
class WideEngine {
 public:
  explicit WideEngine(console::Console& console) : console_(console) {}

  [[noreturn]] void run(const PuzzleInput& puzzle);

 private:
  // The time in place of the progress line first, then the message rows; no empty line.
  [[noreturn]] void reportNoSolution();

  console::Console& console_;
  WideSearchState state_;
  WidePuzzle puzzle_;
  search::LevelSets<std::int32_t> levelSets_;
};

}  // namespace zemparoline::wide
