#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "narrow/narrow_engine.hpp"
#include "search/puzzle_input.hpp"
#include "wide/wide_engine.hpp"

namespace zemparoline {

using search::PuzzleInput;

enum class EngineChoice { Narrow, Wide };

// The sum of the base-2 logarithms of the six numbers, each logarithm taken in single
// precision and summed in double precision, in the order typed.
[[nodiscard]] double magnitudeSum(const PuzzleInput& puzzle);

// The narrow engine takes exactly the puzzles whose magnitude sum is below 15.
[[nodiscard]] EngineChoice engineFor(double magnitudeSum);

// The run: title panel, the seven entries, the engine choice and the hand-off.
class RunDriver {
 public:
  RunDriver(console::Console& console, narrow::NarrowEngine& narrowEngine,
            wide::WideEngine& wideEngine)
      : console_(console), narrow_(narrowEngine), wide_(wideEngine) {}

  [[noreturn]] void run();

 private:
  enum class EntryKind { Number, Target };

  void readPuzzle();
  [[nodiscard]] std::int16_t readEntry(int entry, EntryKind kind);
  void blankEntryRow(std::int16_t entryRow);
  void writePrompt(int entry, EntryKind kind);
  void writeEcho(int entry, EntryKind kind, std::int16_t value);
  [[noreturn]] void handOff();

  console::Console& console_;
  narrow::NarrowEngine& narrow_;
  wide::WideEngine& wide_;
  PuzzleInput puzzle_;
  // The item of each entry's last reading, indexed like the puzzle's entries. Nothing reads it
  // back: it is the run's record of what was typed, kept beside the values taken from it.
  std::array<std::string, PuzzleInput::kTargetEntry> entryTexts_;
};

}  // namespace zemparoline
