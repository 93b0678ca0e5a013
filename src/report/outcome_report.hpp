#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace zemparoline::report {

// Row 20 from column 32 while the search runs.
void showProgressLine(console::Console& console);
void eraseProgressLine(console::Console& console);

// The time between two clock readings. The time of day falls back to 0 at midnight, so a
// later reading below the earlier one means the search ran across midnight: one day is added.
[[nodiscard]] float elapsedSeconds(float startTime, float endTime);

// Reads the clock and writes the time since startTime on row 20 from column 35.
void writeElapsedTime(console::Console& console, float startTime);

// " Nema to~nog rje{enja !" on the row, the closest value on the row below it.
void writeNoSolutionRows(console::Console& console, std::int16_t row, std::int32_t closest);

// Cursor below the report, a wait of at most ten seconds for a key, the keyboard emptied, the
// end of the program.
[[noreturn]] void waitAndEnd(console::Console& console);

// The time in place of the progress line, then the wait and the end: the close of a found
// chain's report, after its level-1 step line, and of the narrow engine's no-solution report,
// after its message rows and empty line.
[[noreturn]] void endWithElapsedTime(console::Console& console, float startTime);

}  // namespace zemparoline::report
